// Screen points converted into a rectangle's own space: inside, on the edge, outside,
// and the cases that cannot convert; the main camera's screen point.
#include "engine/render/camera.hpp"
#include "engine/ui/screen_space.hpp"
#include "json/log_capture.hpp"
#include "ui_fixture.hpp"

namespace uitest {
namespace {

using engine::Vector3;
using engine::ui::RectangleContainsScreenPoint;
using engine::ui::ScreenPointToLocalPointInRectangle;

// A 200 x 100 rectangle with its pivot a quarter in, turned 90 degrees counter-clockwise,
// at the centre of a 540 x 960 screen (half a pixel per unit). Its own x runs up the
// screen and its y runs left: local (x, y) is at screen (270 - y / 2, 480 + x / 2).
class ScreenPoint : public UiFixture {
 protected:
  RectTransform& rect = [this]() -> RectTransform& {
    RectTransform& r = Make("Turned", {.pivot = {0.25f, 0.5f}, .sizeDelta = {200, 100}});
    r.SetRotation(90);
    return r;
  }();
};

TEST_F(ScreenPoint, ConvertsInsideOnTheEdgeAndOutside) {
  struct Case {
    const char* where;
    Vector2 screen;
    Vector2 local;
    bool inside;
  } cases[] = {
      {"pivot", {270, 480}, {0, 0}, true},
      {"inside", {260, 500}, {40, 20}, true},
      {"top-right corner", {245, 555}, {150, 50}, true},
      {"bottom-left corner", {295, 455}, {-50, -50}, true},
      {"just past the right edge", {270, 555.5f}, {151, 0}, false},
      {"beside it", {320, 480}, {0, -100}, false},
      {"far away", {0, 0}, {-960, 540}, false},
  };
  for (const Case& c : cases) {
    Vector2 local{12345, 12345};
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(rect, c.screen, nullptr, local)) << c.where;
    EXPECT_NEAR(local.x, c.local.x, 2e-3f) << c.where;
    EXPECT_NEAR(local.y, c.local.y, 2e-3f) << c.where;
    EXPECT_EQ(RectangleContainsScreenPoint(rect, c.screen), c.inside) << c.where;
  }
}

TEST_F(ScreenPoint, FailsEdgeOnOrWithoutArea) {
  struct Case {
    const char* what;
    Vector3 euler;
    Vector3 scale;
  } cases[] = {
      {"turned edge-on about y", {0, 90, 0}, {1, 1, 1}},
      {"turned edge-on about x", {90, 0, 0}, {1, 1, 1}},
      {"squashed to a line", {0, 0, 0}, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    rect.transform().SetLocalEulerAngles(c.euler);
    rect.transform().SetLocalScale(c.scale);
    Vector2 local{7, 7};
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(rect, {270, 480}, nullptr, local)) << c.what;
    EXPECT_EQ(local, Vector2(7, 7)) << c.what;  // left as it was
    EXPECT_FALSE(RectangleContainsScreenPoint(rect, {270, 480})) << c.what;
  }
  // Tilted but not edge-on still converts: the plane is met further along z.
  rect.transform().SetLocalEulerAngles({60, 0, 0});
  rect.transform().SetLocalScale({1, 1, 1});
  Vector2 local;
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(rect, {270, 480 + 10}, nullptr, local));
  EXPECT_NEAR(local.x, 0, 1e-3f);
  EXPECT_NEAR(local.y, 20 / 0.5f, 1e-2f);  // cos 60 = 0.5 foreshortens y
}

TEST_F(ScreenPoint, MainCameraScreenPoint) {
  {
    LogCapture log;
    EXPECT_FALSE(engine::ui::MainCameraScreenPoint(engine, {0, 0, 0}).has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no main camera"), std::string::npos);
  }
  auto& camera = engine.CreateObject("Camera").AddComponent<engine::Camera>();
  camera.gameObject().SetTag("MainCamera");
  camera.transform().SetPosition({0, 0, -10});
  auto p = engine::ui::MainCameraScreenPoint(engine, {0, 0, 5});
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 270, 1e-2f);  // straight ahead: the middle of the screen
  EXPECT_NEAR(p->y, 480, 1e-2f);
  EXPECT_NEAR(p->z, 15, 1e-3f);
  // A UI object placed there sits on that screen point.
  RectTransform& marker = Make("Marker", {});
  marker.SetPosition(*p);
  EXPECT_NEAR(marker.anchoredPosition().x, 0, 1e-2f);
  EXPECT_NEAR(marker.anchoredPosition().y, 0, 1e-2f);
}

}  // namespace
}  // namespace uitest
