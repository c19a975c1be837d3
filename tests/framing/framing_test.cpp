// The playing camera and the screen around it at phone and landscape window sizes: the
// whole floor, the billboard and the player in view wherever the player stands, the
// joystick under a finger anywhere below the top HUD and clear of the ad banner, the end
// panels centred; the death and win views clear of the scenery props.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "art/parts.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framing_fixture.hpp"
#include "game/characters/manager_joystick.hpp"
#include "game/flow/settings_menu.hpp"
#include "game/match/arena.hpp"
#include "game/match/match_status_line.hpp"
#include "game/match/tile_map.hpp"
#include "game/match/tutorial.hpp"
#include "game/state/manager_data.hpp"
#include "platform/local_ads.hpp"
#include "scenes/ad_screen.hpp"
#include "scenes/arena_tiles.hpp"
#include "scenes/game_assets.hpp"

namespace framing_test {
namespace {

using engine::Vector2;
using engine::Vector3;

struct Screen {
  int width, height;
};
constexpr Screen kScreens[] = {{540, 960}, {1080, 1920}, {960, 540}, {1920, 1080}};
// The ad banner's strip along the bottom, in reference units: nothing of the arena that
// must be seen goes under it.
constexpr float kBannerStrip = 170;
constexpr float kPlayerHeight = 1.6f;

struct Floor {
  bool is3X3;
  int level;  // a level that draws this floor for some seed
};
constexpr Floor kFloors[] = {{true, 2}, {false, 40}};

using engine::ui::Rect;

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
  return std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

class PlayingView : public MatchRun {
 protected:
  float CanvasScale() {
    auto* area = Controller().managerJoystick->GetComponent<engine::ui::RectTransform>();
    return area->canvas()->scaleFactor();
  }
  // Where the player can stand: every tile's centre and the floor's corners.
  std::vector<Vector3> StandingPlaces() {
    std::vector<Vector3> places;
    for (game::TileMap* tile : Controller().ListTileMap)
      places.push_back(tile->transform().position());
    const int n = Controller().isTypeMap3X3 ? 3 : 4;
    const float half = (n - 1) * scenes::arena::kTilePitch / 2 + scenes::arena::kTileSize / 2;
    for (float x : {-half, half})
      for (float z : {-half, half})
        places.push_back({x, 0, z});
    return places;
  }
  // The screen box around what a camera sees of some world points.
  Rect ScreenBox(const std::vector<Vector3>& points) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vector3 p : points) {
      Vector3 s = Camera().WorldToScreenPoint(p);
      x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
      y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The rectangle of the first label showing `text`.
  Rect LabelRect(const std::string& text) {
    for (const auto& o : engine().objects()) {
      auto* label = o->GetComponent<engine::ui::Text>();
      if (label && label->text == text && o->activeInHierarchy())
        return o->GetComponent<engine::ui::RectTransform>()->worldRect();
    }
    ADD_FAILURE() << "no label \"" << text << "\"";
    return {};
  }

  // The corners of every tile top and of the billboard's frame.
  std::vector<Vector3> MustSee() {
    std::vector<Vector3> points = FloorCorners();
    std::vector<Vector3> board = BillboardCorners();
    points.insert(points.end(), board.begin(), board.end());
    return points;
  }
  std::vector<Vector3> FloorCorners() {
    std::vector<Vector3> points;
    const float half = scenes::arena::kTileSize / 2;
    for (game::TileMap* tile : Controller().ListTileMap) {
      Vector3 c = tile->transform().position();
      for (float dx : {-half, half})
        for (float dz : {-half, half})
          points.push_back(c + Vector3{dx, 0, dz});
    }
    return points;
  }
  std::vector<Vector3> BillboardCorners() {
    std::vector<Vector3> points;
    engine::GameObject* frame = engine().Find("Frame");
    EXPECT_NE(frame, nullptr) << "the billboard's frame";
    if (frame) {
      Vector3 c = frame->transform().position(), s = frame->transform().lossyScale();
      for (float dx : {-s.x / 2, s.x / 2})
        for (float dy : {-s.y / 2, s.y / 2})
          points.push_back(c + Vector3{dx, dy, 0});
    }
    return points;
  }
};

TEST_F(PlayingView, FloorBillboardPlayerAndMatchLineInView) {
  for (const Floor& floor : kFloors) {
    PlayOn(floor.is3X3, floor.level);
    if (HasFatalFailure()) return;
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE(std::string(floor.is3X3 ? "3x3 " : "4x4 ") + std::to_string(screen.width) + "x" +
                   std::to_string(screen.height));
      Resize(screen.width, screen.height);
      const float scale = CanvasScale();
      const float bottom = kBannerStrip * scale;
      CameraAtRestOver(Spot());
      for (Vector3 p : MustSee()) {
        Vector3 s = Camera().WorldToScreenPoint(p);
        EXPECT_GT(s.z, Camera().nearClipPlane);
        EXPECT_GE(s.x, 0) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_LE(s.x, screen.width) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_GE(s.y, bottom) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_LE(s.y, screen.height) << p.x << ", " << p.y << ", " << p.z;
      }
      Vector3 feet = Camera().WorldToScreenPoint(Spot());
      Vector3 head = Camera().WorldToScreenPoint(Spot() + Vector3{0, kPlayerHeight, 0});
      EXPECT_LT(head.y, screen.height);
      EXPECT_GT(feet.x, 0);
      EXPECT_LT(feet.x, screen.width);
      // The line with the level and the opponents left reads over the sky, off the
      // billboard, the floor and the pause button.
      const int left = Controller().AmountEnemy;
      ASSERT_GT(left, 0);
      Rect line = LabelRect(game::MatchStatusLine::LineFor(game::ManagerData::Level(), left));
      EXPECT_FALSE(Overlap(line, ScreenBox(BillboardCorners()))) << Describe(line);
      EXPECT_FALSE(Overlap(line, ScreenBox(FloorCorners()))) << Describe(line);
      engine::GameObject* pause = engine().Find("ButtonPause");
      ASSERT_NE(pause, nullptr);
      ASSERT_TRUE(pause->activeInHierarchy());
      Rect button = pause->GetComponent<engine::ui::RectTransform>()->worldRect();
      EXPECT_FALSE(Overlap(line, button)) << Describe(line) << " and " << Describe(button);
      EXPECT_LE(line.y + line.height, screen.height);
    }
  }
}

// Wherever the player stands, the follow comes to rest with the whole floor and the
// billboard in view, above the banner strip; a landscape window shows the 4x4 floor and
// the characters on it large.
TEST_F(PlayingView, WholeFloorInViewFromEveryPlace) {
  const struct {
    Screen screen;
    float minCharacter;   // 4x4: pixels from feet to head
    float minFloorShare;  // 4x4: of the window's height
  } cases[] = {{{540, 960}, 0, 0},
               {{1080, 1920}, 0, 0},
               {{1280, 720}, 40, 0.45f},
               {{1920, 1080}, 60, 0.45f},
               {{1280, 1024}, 0, 0}};
  for (const Floor& floor : kFloors) {
    PlayOn(floor.is3X3, floor.level);
    if (HasFatalFailure()) return;
    for (const auto& c : cases) {
      const Screen& screen = c.screen;
      Resize(screen.width, screen.height);
      const float bottom = kBannerStrip * CanvasScale();
      for (Vector3 at : StandingPlaces()) {
        SCOPED_TRACE(std::string(floor.is3X3 ? "3x3 " : "4x4 ") + std::to_string(screen.width) +
                     "x" + std::to_string(screen.height) + " player at " + std::to_string(at.x) +
                     ", " + std::to_string(at.z));
        CameraAtRestOver(at);
        if (HasFatalFailure()) return;
        for (Vector3 p : MustSee()) {
          Vector3 s = Camera().WorldToScreenPoint(p);
          EXPECT_GT(s.z, Camera().nearClipPlane);
          EXPECT_TRUE(s.x >= 0 && s.x <= screen.width && s.y >= bottom && s.y <= screen.height)
              << "world " << p.x << ", " << p.y << ", " << p.z << " on screen at " << s.x << ", "
              << s.y;
        }
        Vector3 feet = Camera().WorldToScreenPoint(at);
        Vector3 head = Camera().WorldToScreenPoint(at + Vector3{0, kPlayerHeight, 0});
        if (floor.is3X3) continue;
        EXPECT_GE(head.y - feet.y, c.minCharacter);
        EXPECT_GE(ScreenBox(FloorCorners()).height, c.minFloorShare * screen.height);
      }
    }
  }
}

// A player who walks off during the fly-in: once the camera follows, it frames the whole
// floor all the same.
TEST_F(PlayingView, APlayerWhoMovesDuringTheFlyInStillHasTheWholeFloorInView) {
  const Vector3 walkedTo{-4, 0, -4};
  PlayOn(false, 40, std::nullopt, [&] {
    if (Camera().pixelWidth() != 1280) Resize(1280, 720);
    if (engine::GameObject* player = engine().FindWithTag(game::tags::kPlayer))
      if (Controller().isStart) player->transform().SetPosition(walkedTo);
  });
  if (HasFatalFailure()) return;
  CameraAtRestOver(walkedTo);
  for (Vector3 p : FloorCorners()) {
    Vector3 s = Camera().WorldToScreenPoint(p);
    EXPECT_TRUE(s.x >= 0 && s.x <= 1280 && s.y >= kBannerStrip * CanvasScale() && s.y <= 720)
        << "world " << p.x << ", " << p.z << " on screen at " << s.x << ", " << s.y;
  }
  EXPECT_GE(ScreenBox(FloorCorners()).height, 0.45f * 720);
}

// The death view in a landscape window ends above the floor, looking down at the fall,
// as it does in portrait: the nearer landscape view does not bring it among the tiles.
TEST_F(PlayingView, DeathViewInALandscapeWindowEndsAboveTheFloor) {
  PlayOn(false, 40);
  if (HasFatalFailure()) return;
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    Resize(screen.width, screen.height);
    engine::GameObject* player = engine().FindWithTag(game::tags::kPlayer);
    ASSERT_NE(player, nullptr);
    const Vector3 fellTo{1, -3.6f, 1};  // where the player meets the kill volume
    player->transform().SetPosition(fellTo);
    game::CameraFollow& follow = *game::CameraFollow::instance;
    follow.CameraPlayerDie(&player->transform());
    EXPECT_GT(follow.newPos.y, kPlayerHeight) << "the view's end over the floor's top";
    follow.isCameraPlayerDie = false;
    follow.isCameraStart = true;  // back to following for the next window
  }
}

// A finger that goes down anywhere below the top HUD steers the player the way it drags:
// in the middle of the screen, near the HUD and near the bottom edge, portrait and
// landscape. Over the HUD it does not.
TEST_F(PlayingView, ADragAnywhereBelowTheTopHudSteers) {
  PlayOn(false, 40);
  if (HasFatalFailure()) return;
  const struct {
    Screen screen;
    Vector2 at;    // fractions of the screen from its bottom-left corner
    Vector2 drag;  // pixels
    bool steers;
  } cases[] = {
      {{540, 960}, {0.5f, 0.5f}, {0, 80}, true},    {{540, 960}, {0.2f, 0.8f}, {0, -80}, true},
      {{540, 960}, {0.8f, 0.05f}, {80, 0}, true},   {{1280, 720}, {0.5f, 0.5f}, {-80, 0}, true},
      {{1280, 720}, {0.85f, 0.75f}, {0, 80}, true}, {{1280, 720}, {0.3f, 0.1f}, {0, -80}, true},
      {{1280, 720}, {0.9f, 0.98f}, {0, 80}, false}};
  engine::Input* input = engine::Input::Of(engine());
  ASSERT_NE(input, nullptr);
  engine::GameObject* player = engine().FindWithTag(game::tags::kPlayer);
  ASSERT_NE(player, nullptr);
  using Phase = engine::PointerEvent::Phase;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) + " at " +
                 std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
    Resize(c.screen.width, c.screen.height);
    const Vector2 at{c.at.x * c.screen.width, c.at.y * c.screen.height};
    const Vector3 before = player->transform().position();
    input->PushPointer(Phase::Down, at);
    Frames(1);
    input->PushPointer(Phase::Drag, at + c.drag);
    Frames(20);
    EXPECT_EQ(game::ManagerJoystick::isOnTouch, c.steers);
    input->PushPointer(Phase::Up, at + c.drag);
    Frames(1);
    EXPECT_FALSE(game::ManagerJoystick::isOnTouch);
    const Vector3 moved = player->transform().position() - before;
    const Vector3 way = Vector3{c.drag.x, 0, c.drag.y}.normalized();
    if (c.steers) {
      EXPECT_GT(Vector3::Dot(moved, way), 0.5f) << "moved " << moved.x << ", " << moved.z;
    } else {
      EXPECT_LT(moved.magnitude(), 0.1f) << "moved " << moved.x << ", " << moved.z;
    }
  }
}

// While the banner shows, the joystick listens only where its base, shown under the
// finger, stays clear of the banner.
TEST_F(PlayingView, TheJoystickBaseStaysClearOfTheBanner) {
  PlayOn(false, 40);
  if (HasFatalFailure()) return;
  platform::LocalAdSettings settings;
  settings.latency = 0;
  platform::LocalAdService service(settings);
  ASSERT_EQ(scenes::AdScreen::instance, nullptr) << "a run without ads";
  scenes::AdScreen::Install(engine(), service);
  std::unique_ptr<platform::BannerView> ad = service.CreateBanner(
      "banner", platform::AdSize::AnchoredAdaptiveFullWidth, platform::AdPosition::Bottom);
  ad->LoadAd({});
  ad->Show();
  engine::Transform* banner = scenes::AdScreen::instance->transform().Find("AdBanner");
  ASSERT_NE(banner, nullptr);
  for (int i = 0; i < 10 && !banner->gameObject().activeInHierarchy(); ++i) {
    service.OnFrame(engine().time().unscaledTime);
    Frames(1);
  }
  ASSERT_TRUE(banner->gameObject().activeInHierarchy()) << "no banner came";
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    Resize(screen.width, screen.height);
    Frames(1);
    game::ManagerJoystick& stick = *Controller().managerJoystick;
    const Rect area = stick.GetComponent<engine::ui::RectTransform>()->worldRect();
    const float baseHalf = stick.imgJoystickBG->rectTransform()->size().y * CanvasScale() / 2;
    const Rect strip = banner->gameObject().GetComponent<engine::ui::RectTransform>()->worldRect();
    EXPECT_GE(area.y - baseHalf, strip.y + strip.height - 0.5f) << Describe(area);
    EXPECT_GT(area.height, screen.height / 2) << Describe(area);
  }
  ad.reset();
  session.reset();  // the ad screen goes before the service it shows
}

// The end panels stand in the middle of the screen's width, portrait and landscape.
TEST_F(PlayingView, EndPanelsAreCentred) {
  PlayOn(false, 40);
  if (HasFatalFailure()) return;
  for (const Screen& screen : kScreens) {
    Resize(screen.width, screen.height);
    for (engine::GameObject* root : {Controller().LevelFailed, Controller().LevelComplete}) {
      ASSERT_NE(root, nullptr);
      SCOPED_TRACE(root->name() + " " + std::to_string(screen.width) + "x" +
                   std::to_string(screen.height));
      root->SetActive(true);
      Frames(1);
      engine::Transform* panel = root->transform().Find("Panel");
      ASSERT_NE(panel, nullptr);
      Rect box = panel->gameObject().GetComponent<engine::ui::RectTransform>()->worldRect();
      EXPECT_NEAR(box.center().x, screen.width / 2.0f, 1) << Describe(box);
      EXPECT_GE(box.x, 0) << Describe(box);
      EXPECT_LE(box.y + box.height, screen.height) << Describe(box);
      root->SetActive(false);
    }
  }
}

// The menu over the start view: title, level and tap-to-play, the settings button, the
// billboard and the floor each keep to their own part of the screen, portrait and
// landscape alike.
TEST_F(PlayingView, MenuLabelsTheBillboardAndTheFloorKeepApart) {
  Start(30, 5, -1);
  if (HasFatalFailure()) return;
  Frames(30);
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    Resize(screen.width, screen.height);
    engine::GameObject* holder = engine().Find("SettingsMenu");
    ASSERT_NE(holder, nullptr);
    auto* settings = holder->GetComponent<game::SettingsMenu>();
    ASSERT_NE(settings, nullptr);
    const std::vector<std::pair<std::string, Rect>> parts = {
        {"title", LabelRect("tilefall")},
        {"level", LabelRect("LEVEL 30")},
        {"tap to play", LabelRect("TAP TO PLAY")},
        {"settings", settings->mainButton->GetComponent<engine::ui::RectTransform>()->worldRect()},
        {"billboard", ScreenBox(BillboardCorners())},
        {"floor", ScreenBox(FloorCorners())},
    };
    for (size_t i = 0; i < parts.size(); ++i) {
      const Rect& r = parts[i].second;
      EXPECT_GE(r.x, 0) << parts[i].first;
      EXPECT_GE(r.y, 0) << parts[i].first;
      EXPECT_LE(r.x + r.width, screen.width) << parts[i].first;
      EXPECT_LE(r.y + r.height, screen.height) << parts[i].first;
      for (size_t j = i + 1; j < parts.size(); ++j) {
        EXPECT_FALSE(Overlap(r, parts[j].second))
            << parts[i].first << " " << Describe(r) << " and " << parts[j].first << " "
            << Describe(parts[j].second);
      }
    }
  }
}

// The tutorial's screens stand on the screen off the floor and the billboard they point
// to, above the ad banner, in portrait and landscape.
TEST_F(PlayingView, TutorialScreensKeepOffTheBillboardAndTheFloor) {
  PlayOn(true, 1);
  if (HasFatalFailure()) return;
  auto* tutorial = Controller().TutorialPanel->GetComponent<game::Tutorial>();
  ASSERT_NE(tutorial, nullptr);
  for (engine::GameObject* screenObject : {tutorial->TutorialStep1, tutorial->TutorialStep2}) {
    ASSERT_NE(screenObject, nullptr);
    const std::string step = screenObject->name();
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE(step + " " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
      Resize(screen.width, screen.height);
      CameraAtRestOver(Spot());
      Rect banner = screenObject->GetComponent<engine::ui::RectTransform>()->worldRect();
      EXPECT_FALSE(Overlap(banner, ScreenBox(BillboardCorners()))) << Describe(banner);
      EXPECT_FALSE(Overlap(banner, ScreenBox(FloorCorners())))
          << Describe(banner) << " and the floor " << Describe(ScreenBox(FloorCorners()));
      EXPECT_GE(banner.y, kBannerStrip * CanvasScale()) << "above the ad banner";
      EXPECT_GE(banner.x, 0) << Describe(banner);
      EXPECT_LE(banner.x + banner.width, screen.width) << Describe(banner);
      EXPECT_LE(banner.y + banner.height, screen.height) << Describe(banner);
    }
  }
}

TEST(MatchLine, NamesTheLevelAndTheOpponentsLeft) {
  const struct {
    int level, left;
    const char* line;
  } cases[] = {{7, 3, "LEVEL 7  |  3 OPPONENTS LEFT"},
               {12, 1, "LEVEL 12  |  1 OPPONENT LEFT"},
               {1, 0, "LEVEL 1"},
               {2, -1, "LEVEL 2"}};
  for (const auto& c : cases) {
    EXPECT_EQ(game::MatchStatusLine::LineFor(c.level, c.left), c.line);
  }
}

// A prop's box in the world: its parts' mesh bounds, scaled, turned and placed.
struct Box {
  Vector3 min, max;
  bool Contains(Vector3 p) const {
    return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y && p.z > min.z && p.z < max.z;
  }
  // The straight line from a to b passes through the box (slab test).
  bool Crosses(Vector3 a, Vector3 b) const {
    float t0 = 0, t1 = 1;
    const float from[] = {a.x, a.y, a.z}, to[] = {b.x, b.y, b.z};
    const float lo[] = {min.x, min.y, min.z}, hi[] = {max.x, max.y, max.z};
    for (int i = 0; i < 3; ++i) {
      float d = to[i] - from[i];
      if (std::abs(d) < 1e-6f) {
        if (from[i] <= lo[i] || from[i] >= hi[i]) return false;
        continue;
      }
      float u = (lo[i] - from[i]) / d, v = (hi[i] - from[i]) / d;
      t0 = std::max(t0, std::min(u, v));
      t1 = std::min(t1, std::max(u, v));
      if (t0 >= t1) return false;
    }
    return true;
  }
};

Vector3 MinOf(Vector3 a, Vector3 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 MaxOf(Vector3 a, Vector3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Box PlacedBox(const art::Prop& prop, const art::PropPlacement& at, float margin) {
  Vector3 lo = Vector3::one() * std::numeric_limits<float>::max(), hi = -lo;
  for (bool glowing : {false, true}) {
    for (const engine::Vertex& v : art::MergeParts(prop.parts, glowing).vertices) {
      lo = MinOf(lo, v.position);
      hi = MaxOf(hi, v.position);
    }
  }
  Box box{Vector3::one() * std::numeric_limits<float>::max(),
          Vector3::one() * -std::numeric_limits<float>::max()};
  engine::Quaternion yaw = engine::Quaternion::Euler(0, at.yaw, 0);
  for (float x : {lo.x, hi.x})
    for (float y : {lo.y, hi.y})
      for (float z : {lo.z, hi.z}) {
        Vector3 w = at.position + yaw * (Vector3{x, y, z} * at.scale);
        box.min = MinOf(box.min, w);
        box.max = MaxOf(box.max, w);
      }
  box.min = box.min - Vector3::one() * margin;
  box.max = box.max + Vector3::one() * margin;
  return box;
}

// The death view ends at half the follow offset from where the player met the kill
// volume; the win view follows at half the offset. Over the whole floor, at the heights
// the player can meet the kill volume and on the floor, the view ends in the open, and
// from the death view's end the ground the fall lands on is in sight.
TEST_F(PlayingView, DeathAndWinViewsEndClearOfEveryProp) {
  for (const Floor& floor : kFloors) {
    SCOPED_TRACE(floor.is3X3 ? "3x3" : "4x4");
    PlayOn(floor.is3X3, floor.level);
    if (HasFatalFailure()) return;
    const Vector3 offset = game::CameraFollow::instance->camOffset;
    const int n = floor.is3X3 ? 3 : 4;
    const float edge = n * scenes::arena::kTilePitch / 2;
    const auto& library = scenes::GameAssets::Get(engine()).library;
    ASSERT_FALSE(library.sceneries.empty());
    struct View {
      Vector3 end;
      bool death;
      Vector3 landing;  // death views: where the fall comes to rest
    };
    std::vector<View> views;
    for (float x = -edge; x <= edge + 1e-3f; x += 0.5f)
      for (float z = -edge; z <= edge + 1e-3f; z += 0.5f)
        for (float y : {-3.6f, -2.5f, 0.0f})
          views.push_back(
              {Vector3{x, y, z} + offset * 0.5f, y < 0, {x, library.sceneries[0].groundHeight, z}});
    for (const art::Scenery& scenery : library.sceneries) {
      for (const art::PropPlacement& at : scenery.placements) {
        const art::Prop& prop = scenery.props[static_cast<size_t>(at.prop)];
        Box box = PlacedBox(prop, at, Camera().nearClipPlane);
        Box solid = PlacedBox(prop, at, 0);
        for (const View& view : views) {
          const Vector3 end = view.end;
          EXPECT_FALSE(box.Contains(end))
              << scenery.name << " " << prop.name << " at " << at.position.x << ", "
              << at.position.z << " holds the view's end " << end.x << ", " << end.y << ", "
              << end.z;
          EXPECT_FALSE(view.death && solid.Crosses(end, view.landing))
              << scenery.name << " " << prop.name << " at " << at.position.x << ", "
              << at.position.z << " hides the fall from " << end.x << ", " << end.y << ", "
              << end.z;
        }
      }
    }
  }
}

}  // namespace
}  // namespace framing_test
