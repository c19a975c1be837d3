// Where the match scene's panels and feedback land on a portrait and a landscape screen,
// in a headless run: what must not overlap, what must stay on the screen, what must draw
// over what, and what a label shows in the first frame it is seen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/render/headless_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/characters/camera_follow.hpp"
#include "game/characters/emoji_effect.hpp"
#include "game/effects/praise_effect.hpp"
#include "game/flow/pause_menu.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/rewards/shop_controller.hpp"
#include "game/shared/popup_effect.hpp"
#include "game/state/manager_data.hpp"

namespace {

using engine::GameObject;
using engine::ui::Rect;
using engine::ui::RectTransform;

// The fixed step for each frame; Run turns seconds into frames with a literal 60, so the two have
// to change together.
constexpr double kFrame = 1.0 / 60.0;

// The test parameter: the size in pixels that Start gives the renderer, which also names the test,
// such as "540x960".
struct Screen {
  int width, height;
};

// The comparisons are strict, so boxes that only share an edge do not overlap: one from x 0 to 10
// and one starting at x 10 are clear of each other.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Each side may stick out by the slack, half a pixel by default, so a rounding difference in the
// layout does not fail a check.
bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

// The casts cut fractions off, so two boxes that print as touching may still overlap by less than
// a pixel.
std::string Show(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " +
         std::to_string(static_cast<int>(r.y)) + ", " + std::to_string(static_cast<int>(r.width)) +
         " x " + std::to_string(static_cast<int>(r.height)) + ")";
}

// There is no null check: the object must carry a RectTransform.
Rect RectOf(const GameObject& o) {
  return o.GetComponent<RectTransform>()->worldRect();
}

// The box the text takes on the screen: its unwrapped size around its rectangle's centre
// (the labels checked here are centred).
Rect TextBox(const engine::ui::Text& text) {
  const RectTransform& rect = *text.GetComponent<RectTransform>();
  const Rect on = rect.worldRect();
  // Pixels per local unit, from the widths alone, so the label must have a width above zero and
  // the same scale on both axes. A label 400 units wide that covers 200 pixels gives 0.5, and a
  // text of 120 x 40 units becomes 60 x 20 pixels.
  const float perUnit = on.width / rect.size().x;
  const engine::Vector2 size = text.preferredSize() * perUnit;
  const engine::Vector2 c = on.center();
  return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

// Graphics of a UI tree as they are drawn, first to last.
void DrawOrder(const RectTransform& rect, std::vector<const engine::ui::Graphic*>& out) {
  // An inactive object takes its whole subtree out. Testing activeSelf is enough because the walk
  // comes down from the root; the root's own ancestors are not looked at.
  if (!rect.gameObject().activeSelf()) return;
  for (const engine::ui::Graphic* g : rect.parts().graphics) {
    // A disabled graphic is left out, but the children below it are still visited.
    if (g->enabled()) out.push_back(g);
  }
  // Children come after their parent's graphics and in sibling order, so a later entry in the list
  // draws over an earlier one.
  for (const RectTransform* child : rect.childRects()) {
    if (child) DrawOrder(*child, out);
  }
}

class SceneLayout : public ::testing::TestWithParam<Screen> {
 protected:
  void TearDown() override {
    // The session goes before the directory it was started on, so the files are not removed under
    // a running session.
    session.reset();
    std::filesystem::remove_all(dir);
  }

  // Callers pass -1 to stay in the menu and 1 to get into a match. The ASSERT lines in here end
  // only Start, not the test that called it.
  void Start(double tapAt, std::optional<platform::LocalAdSettings> ads = std::nullopt) {
    // Some tests call Start once per case, so the previous session and its data are dropped first
    // and no saved progress reaches the next case.
    session.reset();
    std::filesystem::remove_all(dir);
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir;
    options.seed = 12;
    options.level = 2;
    options.tapAt = tapAt;
    options.ads = ads;
    session = app::Session::Start(options);
    ASSERT_TRUE(session);
    auto* renderer = engine().GetSystem<engine::HeadlessRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The size is set before the first frame is run, so the scenes come up with the size under
    // test.
    renderer->Resize(GetParam().width, GetParam().height);
    // From the loading scene, which makes the ad controller, to the match scene.
    for (int i = 0; i < 600 && !game::GamePlayController::instance; ++i)
      Run(kFrame);
    // The loop above gives up after 600 frames, ten seconds of game time, so a match scene that
    // does not come up fails here instead of hanging the run.
    ASSERT_NE(game::GamePlayController::instance, nullptr);
    Run(kFrame * 2);
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so that kFrame * 3 gives three frames even if the
    // product lands just below 3; 2.5 seconds give 150.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      engine().RunFrame(kFrame);
      session->AfterFrame();
    }
  }
  // Takes the first live object with the name, shown or hidden. If there is none, the failure is
  // recorded and some other object is returned, so the caller still holds a valid reference while
  // the test is already marked failed.
  GameObject& Named(const std::string& name) {
    for (const auto& o : engine().objects()) {
      if (o->name() == name && !o->isDestroyed()) return *o;
    }
    ADD_FAILURE() << "no object " << name;
    return *engine().objects().front();
  }
  // For names that more than one object may carry. Unlike Named, it answers a missing name with an
  // empty list and no failure.
  std::vector<GameObject*> AllNamed(const std::string& name) {
    std::vector<GameObject*> out;
    for (const auto& o : engine().objects()) {
      if (o->name() == name && !o->isDestroyed()) out.push_back(o.get());
    }
    return out;
  }
  void Tap(const std::string& name) {
    GameObject& o = Named(name);
    ASSERT_TRUE(o.activeInHierarchy()) << name;
    // The point is read once, before the press, so press and release land on the same spot even if
    // the button moves or scales in between.
    engine::Vector2 at = RectOf(o).center();
    auto* input = engine::Input::Of(engine());
    input->PushPointer(engine::PointerEvent::Phase::Down, at);
    // The frames between the two events keep the press and the release from arriving in the same
    // frame.
    Run(kFrame * 3);
    input->PushPointer(engine::PointerEvent::Phase::Up, at);
    Run(kFrame);
  }
  // Reference units to screen pixels.
  float Scale() { return Named("Canvas").GetComponent<engine::ui::Canvas>()->scaleFactor(); }
  Rect ScreenRect() { return RectOf(Named("Canvas")); }
  game::GamePlayController& Controller() { return *game::GamePlayController::instance; }
  engine::Engine& engine() { return session->engine(); }

  // The process id keeps test processes that run side by side from deleting each other's data.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tilefall_layout-" + std::to_string(getpid()));
  std::unique_ptr<app::Session> session;
};

// Every button with an icon: its text fits right of the icon, inside the button.
TEST_P(SceneLayout, IconButtonsKeepTheirTextClearOfTheIcon) {
  Start(-1);
  int checked = 0;
  // Hidden objects are walked as well, so buttons on panels that are not open are checked without
  // opening them.
  for (const auto& o : engine().objects()) {
    if (o->isDestroyed() || !o->GetComponent<engine::ui::Button>()) continue;
    engine::Transform* icon = o->transform().Find("Icon");
    engine::Transform* label = o->transform().Find("Text");
    // Buttons without both an icon and a real text label have nothing to compare and are not
    // counted.
    if (!icon || !label || !label->gameObject().GetComponent<engine::ui::Text>()) continue;
    const Rect text = TextBox(*label->gameObject().GetComponent<engine::ui::Text>());
    const Rect iconRect = RectOf(icon->gameObject());
    EXPECT_FALSE(Overlap(text, iconRect))
        << o->name() << ": text " << Show(text) << ", icon " << Show(iconRect);
    EXPECT_TRUE(Inside(text, RectOf(*o))) << o->name() << ": text " << Show(text);
    ++checked;
  }
  // Without a lower limit the test would pass when renamed children made the loop skip every
  // button.
  EXPECT_GE(checked, 4) << "the spin, video and take-skin buttons at least";
}

// A press on any of these starts a rewarded ad: each shows the video icon.
TEST_P(SceneLayout, RewardedButtonsShowTheVideoIcon) {
  Start(-1);
  const char* rewarded[] = {"ButtonSpin",      "ButtonSpinVideo",         "ButtonTakeSkin",
                            "CashButtonVideo", "UnlockRandomButtonVideo", "UnlockButtonVideo"};
  // One button's sprite serves as the measure for the whole list, so the test proves that the six
  // icons are the same sprite.
  engine::Transform* reference = Named("ButtonTakeSkin").transform().Find("Icon");
  ASSERT_NE(reference, nullptr);
  const engine::Sprite video = reference->gameObject().GetComponent<engine::ui::Image>()->sprite;
  for (const char* name : rewarded) {
    engine::Transform* icon = Named(name).transform().Find("Icon");
    ASSERT_NE(icon, nullptr) << name;
    EXPECT_EQ(icon->gameObject().GetComponent<engine::ui::Image>()->sprite, video) << name;
  }
}

TEST_P(SceneLayout, LevelFailedNameSitsBetweenTitleAndButton) {
  Start(1);
  Run(2);
  Controller().ShowLevelFailed();
  Run(1.5);  // the button pops in after a second
  engine::Transform* panel = Controller().LevelFailed->transform().Find("Panel");
  ASSERT_NE(panel, nullptr);
  // The first Text found under the panel is taken as the title, so the title has to be reached
  // before "LevelName" in the search.
  const engine::ui::Text* title = panel->gameObject().GetComponentInChildren<engine::ui::Text>();
  ASSERT_NE(title, nullptr);
  const Rect titleBox = TextBox(*title);
  engine::Transform* name = panel->Find("LevelName");
  ASSERT_NE(name, nullptr);
  const Rect nameBox = TextBox(*name->gameObject().GetComponent<engine::ui::Text>());
  GameObject& button = Named("ButtonLevelFailed");
  ASSERT_TRUE(button.activeInHierarchy());
  EXPECT_FALSE(Overlap(nameBox, RectOf(button)))
      << "name " << Show(nameBox) << ", button " << Show(RectOf(button));
  EXPECT_FALSE(Overlap(nameBox, titleBox))
      << "name " << Show(nameBox) << ", title " << Show(titleBox);
  EXPECT_TRUE(Inside(nameBox, RectOf(panel->gameObject()))) << Show(nameBox);
}

// The counter shows in a corner that the match's and the menu's controls leave free.
TEST_P(SceneLayout, FrameRateCounterClearOfTheCornerControls) {
  Start(1);
  Run(3);
  const Rect fps = RectOf(Named("TestFPS"));
  EXPECT_TRUE(Inside(fps, ScreenRect())) << Show(fps);
  // Menu and match controls are checked in one run: AllNamed also returns hidden objects, and
  // their rectangles count like the visible ones.
  for (const char* name : {"ButtonPause", "MatchLine", "ButtonSettings", "TotalCash", "Cash"}) {
    for (GameObject* o : AllNamed(name)) {
      EXPECT_FALSE(Overlap(fps, RectOf(*o)))
          << "counter " << Show(fps) << ", " << name << " " << Show(RectOf(*o));
    }
  }
  // Shows that the run really got into the match, where the pause button is on the screen.
  EXPECT_TRUE(Named("ButtonPause").activeInHierarchy());
}

// The pause panel's rows follow each other without an empty row between them, from the
// menu (no toggles) and from a match (toggles).
TEST_P(SceneLayout, PausePanelRowsCloseUpWithoutTheToggles) {
  const struct {
    const char* where;
    double tapAt;
  } cases[] = {{"menu", -1}, {"match", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Start(c.tapAt);
    Run(2.5);
    game::PauseMenu::instance->Open();
    Run(kFrame * 2);
    const GameObject& box = Named("PausePanel").transform().Find("Panel")->gameObject();
    const Rect panel = RectOf(box);
    std::vector<Rect> rows = {RectOf(Named("ButtonResume")), RectOf(Named("ButtonQuit"))};
    GameObject& toggles = Named("PauseSettings");
    // The toggles' row is measured by its music button alone, and only when the row is shown;
    // hidden, it must not count as a row.
    if (toggles.activeInHierarchy()) {
      rows.push_back(RectOf(toggles.transform().Find("ButtonMusic")->gameObject()));
    }
    for (const auto& o : engine().objects()) {
      auto* text = o->GetComponent<engine::ui::Text>();
      // Only texts directly under the panel are rows of their own; the labels inside buttons have
      // another parent and are covered by the button's rectangle.
      if (text && o->activeInHierarchy() && o->transform().parent() == &box.transform()) {
        rows.push_back(TextBox(*text));  // the title and the controls
      }
    }
    // The y axis points up, so sorting by falling y puts the top row first.
    std::sort(rows.begin(), rows.end(), [](const Rect& a, const Rect& b) { return a.y > b.y; });
    // The limit is 80 reference units, which a canvas scale of 0.5 turns into 40 pixels.
    const float most = 80 * Scale();
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
      // The bottom of the upper row less the top of the lower one. An upper row at y 300 over a
      // row at y 200 that is 60 high leaves 40; a negative gap is an overlap, and one above the
      // limit is an empty row.
      const float gap = rows[i].y - (rows[i + 1].y + rows[i + 1].height);
      EXPECT_GE(gap, 0) << Show(rows[i]) << " over " << Show(rows[i + 1]);
      EXPECT_LE(gap, most) << Show(rows[i]) << " over " << Show(rows[i + 1]);
    }
    for (const Rect& r : rows)
      EXPECT_TRUE(Inside(r, panel)) << Show(r) << " in " << Show(panel);
    // The margin above the first row and below the last may be twice the gap allowed between rows,
    // 160 units.
    EXPECT_LE(panel.y + panel.height - (rows.front().y + rows.front().height), 2 * most);
    EXPECT_LE(rows.back().y - panel.y, 2 * most) << "no empty band at the bottom";
    game::PauseMenu::instance->Close();
  }
}

// "ADS NOT READY" floats up on top of what it passes and stays on the screen, from a
// button near the screen's edge as well.
TEST_P(SceneLayout, AdsNotReadyStaysOnScreenAndOnTop) {
  platform::LocalAdSettings noFill;
  // With a fill of 0 no ad is there to show, which is what brings the popup up when a rewarded
  // button is pressed.
  noFill.fill = 0;
  const struct {
    const char* where;
    const char* button;
  } cases[] = {{"shop", "CashButtonVideo"}, {"level complete", "ButtonSpin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Start(std::string(c.where) == "shop" ? -1 : 1, noFill);
    Run(2.5);
    if (std::string(c.where) == "shop") {
      Tap("ButtonShop");
    } else {
      Controller().ShowLevelCompletePanel();
    }
    Run(1.5);
    ASSERT_TRUE(Named(c.button).activeInHierarchy()) << c.button;
    Tap(c.button);
    game::PopupEffect* effect = game::PopupEffect::instance;
    // Tap ends one frame after the release, so the popup has to be floating by then.
    ASSERT_TRUE(effect && effect->isShowing) << "the popup floats";
    RectTransform* popup = effect->spawnPopup();
    const RectTransform& root = *Named("Canvas").GetComponent<RectTransform>();
    // Follows the popup frame by frame until it hides, for at most one second. The checks inside
    // are ASSERTs, so the first bad frame ends the test instead of being repeated for the rest.
    for (int frame = 0; effect->isShowing && frame < 60; ++frame) {
      const Rect at = popup->worldRect();
      ASSERT_TRUE(Inside(at, ScreenRect())) << "frame " << frame << ": " << Show(at);
      // Built anew each frame, since objects can be shown, hidden or reordered while the popup
      // floats.
      std::vector<const engine::ui::Graphic*> order;
      DrawOrder(root, order);
      // A graphic belongs to the popup if the popup is its own transform or one of its ancestors.
      auto mine = [&](const engine::ui::Graphic* g) {
        for (const engine::Transform* t = &g->transform(); t; t = t->parent()) {
          if (t == &popup->transform()) return true;
        }
        return false;
      };
      auto first = std::find_if(order.begin(), order.end(), mine);
      ASSERT_NE(first, order.end());
      // Only what comes after the popup's first graphic can cover it. In the order background,
      // popup box, popup text, overlay, just the overlay is compared; fully transparent graphics
      // hide nothing and are passed over.
      for (auto g = first; g != order.end(); ++g) {
        if (mine(*g) || (*g)->color.a <= 0) continue;
        const Rect over = (*g)->GetComponent<RectTransform>()->worldRect();
        ASSERT_FALSE(Overlap(at, over))
            << "frame " << frame << ": " << (*g)->name() << " " << Show(over) << " draws over it";
      }
      Run(kFrame);
    }
  }
}

// The video button shows the wheel's amount in the panel's first frame, not "0".
TEST_P(SceneLayout, VideoButtonShowsItsAmountFromThePanelsFirstFrame) {
  Start(1);
  Run(2);
  Controller().ShowLevelCompletePanel();
  GameObject& panel = *Controller().LevelComplete;
  // Steps one frame at a time, for up to three seconds, so that it stops in the very frame the
  // panel becomes active.
  for (int i = 0; i < 180 && !panel.activeInHierarchy(); ++i)
    Run(kFrame);
  ASSERT_TRUE(panel.activeInHierarchy());
  auto* label = Named("ButtonSpinVideo").GetComponentInChildren<engine::ui::Text>();
  ASSERT_NE(label, nullptr);
  // A copy, because the next frame may rewrite the label.
  const std::string first = label->text;
  Run(kFrame);
  EXPECT_EQ(first, label->text) << "the same amount before and after the wheel's first step";
  EXPECT_NE(first, "0");
}

// Each cash button of the level-complete panel ends its label in the amount a press pays.
TEST_P(SceneLayout, CashButtonsPayTheAmountTheirLabelsShow) {
  const struct {
    const char* button;
    bool earned;  // on the area of an earned skin
  } cases[] = {{"ButtonClaimCash", false}, {"ButtonTakeSkin", true}, {"ButtonLoseIt", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Start(1);
    Run(2);
    game::ManagerData::RemoveAds(1);
    // Set before the panel opens: 100 brings up the area of an earned skin, 0 leaves the plain
    // claim button.
    game::ManagerData::ProcessRewardValue(c.earned ? 100 : 0);
    Controller().ShowLevelCompletePanel();
    for (int i = 0; i < 180 && !Named(c.button).activeInHierarchy(); ++i)
      Run(kFrame);
    auto* label = Named(c.button).GetComponentInChildren<engine::ui::Text>();
    ASSERT_NE(label, nullptr);
    const std::string text = label->text;
    // The index where the trailing digits start. In "GET 200" the last character that is not a
    // digit is at 3, so the amount starts at 4; a label without digits at its end gives the text's
    // size and fails the next line.
    const size_t digits = text.find_last_not_of("0123456789") + 1;
    ASSERT_LT(digits, text.size()) << text;
    // Read just before the press, so cash that came in earlier in the match is not counted.
    const float before = game::ManagerData::TotalCash();
    Tap(c.button);
    EXPECT_FLOAT_EQ(game::ManagerData::TotalCash() - before, std::stof(text.substr(digits)))
        << text;
  }
}

// The praise word reads over the emojis: drawn after them, and clear of an emoji's rise.
TEST_P(SceneLayout, PraiseClearOfTheEmojis) {
  Start(1);
  // The playing view, the camera following the player.
  auto following = [] {
    return game::CameraFollow::instance && game::CameraFollow::instance->isCameraStart;
  };
  for (int i = 0; i < 600 && !following(); ++i)
    Run(kFrame);
  ASSERT_TRUE(following());
  Run(1);
  ASSERT_TRUE(game::PraiseEffect::instance && game::EmojiEffect::instance);
  game::PraiseEffect::instance->PraiseEffectShow(game::PraiseEffect::TextType::Perfect);
  GameObject* emoji = game::EmojiEffect::instance->SpawnEmoji();
  ASSERT_NE(emoji, nullptr);
  // The emoji is destroyed when its time is over; the reference then gives null, where the plain
  // pointer would dangle.
  auto ref = emoji->ref();
  const RectTransform& root = *Named("Canvas").GetComponent<RectTransform>();
  for (int frame = 0; ref.Get() && frame < 60; ++frame) {
    Run(kFrame);
    // Asked again after the frame, because the emoji may have gone during it.
    if (!ref.Get()) break;
    const Rect e = RectOf(*ref.Get());
    const Rect praise = RectOf(Named("RectDodge"));
    // Compares heights only: the emoji must be wholly above or wholly below the word, even where
    // the two are apart sideways.
    EXPECT_TRUE(e.y >= praise.y + praise.height || e.y + e.height <= praise.y)
        << "frame " << frame << ": emoji " << Show(e) << ", praise " << Show(praise);
  }
  std::vector<const engine::ui::Graphic*> order;
  // A fresh word and a fresh emoji, since the first emoji may be gone by now and the order needs
  // both on the screen.
  game::PraiseEffect::instance->PraiseEffectShow(game::PraiseEffect::TextType::Great);
  GameObject* another = game::EmojiEffect::instance->SpawnEmoji();
  Run(kFrame);
  DrawOrder(root, order);
  auto at = [&](const GameObject* o) {
    return std::find_if(order.begin(), order.end(),
                        [&](const engine::ui::Graphic* g) { return &g->gameObject() == o; });
  };
  auto word = at(&Named("imgTextEffect"));
  // Both must be found first: a word that is not drawn would be the end iterator, which compares
  // greater than the emoji and would pass the last check.
  ASSERT_NE(word, order.end());
  ASSERT_NE(at(another), order.end());
  EXPECT_GT(word, at(another)) << "the word draws after the emoji";
}

INSTANTIATE_TEST_SUITE_P(Screens, SceneLayout,
                         ::testing::Values(Screen{540, 960}, Screen{1280, 720}),
                         [](const auto& info) {
                           // Test names allow only letters, digits and underscores, hence the "x"
                           // between the sizes.
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
