// The printed wheel is painted from the zone table: the colour under each angle is its
// zone's, on both sides of every boundary, and the arc ends where the needle turns.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/reward_pictures.hpp"
#include "game/rewards/spin_controller.hpp"

namespace {

using engine::Color;

const Color kColors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};

// The wheel's colour at a needle angle (0 up, positive counter-clockwise on screen), a share
// of the way out from the inner radius.
Color At(const engine::Image& wheel, float angle, float share) {
  float radius = art::kWheelWidth * 0.5f - art::kWheelPivotMargin;
  float r = radius * (art::kWheelInner + (1 - art::kWheelInner) * share);
  float a = angle * engine::kDeg2Rad;
  int x = static_cast<int>(art::kWheelWidth * 0.5f - std::sin(a) * r);
  int y = static_cast<int>(art::kWheelHeight - art::kWheelPivotMargin - std::cos(a) * r);
  return wheel.At(x, y);
}

// The zone whose colour lies nearest to c.
int NearestZone(Color c) {
  int best = -1;
  float bestDistance = 1e9f;
  for (int i = 0; i < 4; ++i) {
    float d = std::pow(c.r - kColors[i].r, 2.0f) + std::pow(c.g - kColors[i].g, 2.0f) +
              std::pow(c.b - kColors[i].b, 2.0f);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

TEST(WheelArt, EachAngleShowsTheColourOfItsZone) {
  std::vector<art::WheelZone> zones;
  for (int i = 0; i < 4; ++i) {
    const game::SpinZone& z = game::SpinController::kZones[i];
    zones.push_back({z.from, z.to, kColors[i]});
  }
  engine::Image wheel = art::PaintSpinWheel(zones);
  ASSERT_EQ(wheel.width, art::kWheelWidth);
  for (float angle = -88; angle <= 88; angle += 1) {
    bool nearEdge = false;
    for (const game::SpinZone& z : game::SpinController::kZones)
      nearEdge = nearEdge || std::abs(angle - z.from) < 1.5f || std::abs(angle - z.to) < 1.5f;
    if (nearEdge) continue;  // the dark dividing lines
    const game::SpinZone* zone = game::SpinController::ZoneOf(angle);
    ASSERT_NE(zone, nullptr);
    int expected = static_cast<int>(zone - game::SpinController::kZones);
    for (float share : {0.2f, 0.5f, 0.8f}) {
      Color c = At(wheel, angle, share);
      EXPECT_GT(c.a, 0.9f) << angle;
      EXPECT_EQ(NearestZone(c), expected) << "angle " << angle << " at " << share;
    }
  }
  EXPECT_LT(At(wheel, 0, -0.5f).a, 0.1f) << "inside the inner radius";
}

}  // namespace
