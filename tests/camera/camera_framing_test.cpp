// The playing view's framing for window shapes from very tall to very wide: the floor
// and the named points stay inside the screen's margins from every corner of the follow
// box, and the box reaches as far as the room on the screen allows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/characters/camera_framing.hpp"

namespace {

using engine::Quaternion;
using engine::Vector3;
using game::Framing;
using game::FramingRules;

constexpr float kHalf = 5;
constexpr float kSlack = 1e-3f;  // searches stop this close to an edge

FramingRules Rules() {
  FramingRules rules;
  rules.pitch = 40;
  rules.portrait = {9.0f / 16, 60, {0, 15, -20}};
  rules.landscape = {16.0f / 9, 70, {0, 9, -9}};
  rules.marginSide = 0.02f;
  rules.marginBottom = 0.1f;
  rules.marginTop = 0.02f;
  rules.keepInView = {{-2, 7, 10}, {2, 7, 10}};
  return rules;
}

// Where a world point falls on the screen, from -1 to 1 on both axes.
engine::Vector2 OnScreen(const FramingRules& rules, const Framing& f, float aspect, Vector3 camera,
                         Vector3 point) {
  Vector3 v = Quaternion::Euler(rules.pitch, 0, 0).Inverse() * (point - camera);
  float t = std::tan(f.fieldOfView * engine::kDeg2Rad / 2);
  return {v.x / (v.z * t * aspect), v.y / (v.z * t)};
}

std::vector<Vector3> MustSee(const FramingRules& rules) {
  std::vector<Vector3> points = rules.keepInView;
  for (float x : {-kHalf, kHalf})
    for (float z : {-kHalf, kHalf})
      points.push_back({x, 0, z});
  return points;
}

TEST(Framing, FloorAndNamedPointsInViewFromEveryCornerOfTheFollowBox) {
  const FramingRules rules = Rules();
  for (float aspect : {0.3f, 9.0f / 16, 1.0f, 16.0f / 9, 3.0f}) {
    SCOPED_TRACE(aspect);
    const Framing f = FrameFloor(rules, aspect, kHalf);
    for (float x : {f.followMin.x, f.followMax.x})
      for (float z : {f.followMin.z, f.followMax.z}) {
        const Vector3 camera = Vector3{x, 0, z} + f.offset;
        for (Vector3 p : MustSee(rules)) {
          engine::Vector2 s = OnScreen(rules, f, aspect, camera, p);
          EXPECT_LE(std::abs(s.x), 1 - 2 * rules.marginSide + kSlack) << p.x << ", " << p.z;
          EXPECT_GE(s.y, -1 + 2 * rules.marginBottom - kSlack) << p.x << ", " << p.z;
          EXPECT_LE(s.y, 1 - 2 * rules.marginTop + kSlack) << p.x << ", " << p.z;
        }
      }
  }
}

TEST(Framing, ShapesBlendByAspectAndANarrowWindowBacksTheCameraAway) {
  const FramingRules rules = Rules();
  const Framing portrait = FrameFloor(rules, 9.0f / 16, kHalf);
  const Framing landscape = FrameFloor(rules, 16.0f / 9, kHalf);
  const Framing square = FrameFloor(rules, 1, kHalf);
  EXPECT_FLOAT_EQ(portrait.fieldOfView, 60);
  EXPECT_FLOAT_EQ(landscape.fieldOfView, 70);
  EXPECT_GT(square.fieldOfView, 60);
  EXPECT_LT(square.fieldOfView, 70);
  // Wider than the landscape shape: the same view.
  EXPECT_FLOAT_EQ(FrameFloor(rules, 3, kHalf).fieldOfView, 70);
  // Too narrow for the portrait view: farther back along the view, never nearer.
  const Framing narrow = FrameFloor(rules, 0.3f, kHalf);
  EXPECT_GT(narrow.offset.magnitude(), portrait.offset.magnitude() + 1);
  const Vector3 along = (narrow.offset - portrait.offset).normalized();
  const Vector3 back = Quaternion::Euler(rules.pitch, 0, 0) * Vector3::back();
  EXPECT_NEAR(Vector3::Dot(along, back), 1, 1e-3f);
}

TEST(Framing, TheBoxHoldsThePlayerAndReachesTheRoomThereIs) {
  const FramingRules rules = Rules();
  // A wide window has room to the sides: the camera follows the player to the floor's
  // edges in x; a tall one has none to spare in x and some in depth.
  const Framing wide = FrameFloor(rules, 3, kHalf);
  EXPECT_NEAR(wide.followMax.x, kHalf, kSlack);
  EXPECT_NEAR(wide.followMin.x, -kHalf, kSlack);
  const Framing tall = FrameFloor(rules, 9.0f / 16, kHalf);
  EXPECT_LT(tall.followMax.x, kHalf / 2);
  const Vector3 held = tall.Hold({kHalf, 0.5f, -kHalf});
  EXPECT_FLOAT_EQ(held.x, tall.followMax.x);
  EXPECT_FLOAT_EQ(held.y, 0.5f);
  EXPECT_FLOAT_EQ(held.z, tall.followMin.z);
  // A little beyond the box's corners and something leaves the screen.
  bool out = false;
  for (float z : {tall.followMin.z, tall.followMax.z}) {
    const Vector3 past = Vector3{tall.followMax.x + 0.2f, 0, z * 1.05f} + tall.offset;
    for (Vector3 p : MustSee(rules)) {
      engine::Vector2 s = OnScreen(rules, tall, 9.0f / 16, past, p);
      out = out || std::abs(s.x) > 1 - 2 * rules.marginSide || s.y < -1 + 2 * rules.marginBottom ||
            s.y > 1 - 2 * rules.marginTop;
    }
  }
  EXPECT_TRUE(out) << "the box reaches as far as the screen allows";
}

}  // namespace
