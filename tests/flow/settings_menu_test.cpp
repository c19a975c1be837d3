// The settings menu fanned out and folded by taps on its button, through the UI's own
// pointer path.
#include <cmath>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "flow_fixture.hpp"
#include "game/flow/settings_menu.hpp"

namespace flow_test {
namespace {

using engine::Vector2;
using engine::tween::Ease;

// Builds a settings menu with a main button and three items under the shared canvas, then drives
// it by taps or by TogglMenu and reads back positions, alpha, rotation and sibling order. The
// build scope in SetUp ends with SetUp itself, so the menu wakes only after its button, items and
// timings are set. Every test runs FirstFrame before anything else, because that frame folds the
// items and settles mainButtonPosition, the point the later checks measure from.
class SettingsMenuTest : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    sound = &MakeSoundManager();
    engine::Engine::BuildScope scope(engine);  // fields first, then the menu wakes
    auto& root = engine::ui::CreateUiObject(engine, "SettingsMenu", &Canvas().transform());
    root.SetSizeDelta({160, 160});
    root.SetAnchoredPosition({300, 700});
    menu = &root.gameObject().AddComponent<game::SettingsMenu>();
    // The main button first among its siblings: the menu moves it on top.
    auto& main = engine::ui::CreateUiObject(engine, "Main", &root.transform());
    main.SetSizeDelta({160, 160});
    main.gameObject().AddComponent<engine::ui::Image>();
    menu->mainButton = &main.gameObject().AddComponent<engine::ui::Button>();
    // The order of creation is the order in menuItems, and the distance an item travels depends on
    // its index there.
    for (int i = 0; i < 3; ++i) {
      auto& rect = engine::ui::CreateUiObject(engine, "Item", &root.transform());
      rect.SetSizeDelta({120, 120});
      auto& item = rect.gameObject().AddComponent<game::SettingsMenuItems>();
      item.img = &rect.gameObject().AddComponent<engine::ui::Image>();
      menu->menuItems.push_back(&item);
    }
    // With this spacing the three items open at 90, 180 and 270 below the button.
    menu->spacing = {0, -90};
    menu->rotationDuration = 0.5f;
    menu->rotationEase = Ease::Linear;
    // These durations are no longer than the half-second turn, so a wait of 0.5 s covers a whole
    // fan-out or fold.
    menu->expandDuration = 0.25f;
    menu->collapseDuration = 0.2f;
    menu->expandEase = Ease::OutBack;
    menu->collapseEase = Ease::InQuad;
    menu->expandFadedDuration = 0.3f;
    menu->collapseFadedDuration = 0.1f;
  }
  // The menu's first frame.
  void FirstFrame() { Frames(1); }

  Vector2 ItemAt(int i) const {
    engine::Vector3 p = menu->menuItems[i]->GetComponent<engine::ui::RectTransform>()->position();
    return {p.x, p.y};
  }
  Vector2 MainAt() const {
    engine::Vector3 p = menu->mainButton->GetComponent<engine::ui::RectTransform>()->position();
    return {p.x, p.y};
  }
  void ExpectAt(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2);
    EXPECT_NEAR(actual.y, expected.y, 1e-2);
  }

  game::SoundManager* sound = nullptr;
  game::SettingsMenu* menu = nullptr;
};

TEST_F(SettingsMenuTest, FirstFrameFoldsTheItemsUnderTheButtonDrawnOnTop) {
  FirstFrame();
  ExpectAt(menu->mainButtonPosition, MainAt());
  // Main was created first and would have index 0 of four; index 3 is the last place, which is
  // drawn over the items.
  EXPECT_EQ(menu->mainButton->transform().GetSiblingIndex(), 3);
  for (int i = 0; i < 3; ++i)
    ExpectAt(ItemAt(i), menu->mainButtonPosition);
  EXPECT_FALSE(menu->isExpanded);
}

TEST_F(SettingsMenuTest, TapsFanTheItemsOutAlongTheSpacingAndFoldThemBack) {
  FirstFrame();
  // Drops what the set-up traced, so the sound count belongs to this tap alone.
  events.clear();
  Tap(MainAt());
  EXPECT_TRUE(menu->isExpanded);
  EXPECT_EQ(Count("sound"), 1) << "the click";
  EXPECT_FLOAT_EQ(menu->menuItems[0]->img->color.a, 0) << "faded in from transparent";
  Seconds(0.5);
  for (int i = 0; i < 3; ++i) {
    ExpectAt(ItemAt(i), menu->mainButtonPosition + menu->spacing * float(i + 1));
    EXPECT_FLOAT_EQ(menu->menuItems[i]->img->color.a, 1);
  }
  // One full turn, then back where it started.
  EXPECT_NEAR(std::fmod(menu->mainButton->transform().localEulerAngles().z + 360, 360.0f), 0, 0.05);

  Tap(MainAt());
  EXPECT_FALSE(menu->isExpanded);
  Seconds(0.5);
  for (int i = 0; i < 3; ++i) {
    ExpectAt(ItemAt(i), menu->mainButtonPosition);
    EXPECT_FLOAT_EQ(menu->menuItems[i]->img->color.a, 0);
  }
}

TEST_F(SettingsMenuTest, MainButtonTurnsAFullTurnEachTime) {
  FirstFrame();
  for (int press = 0; press < 2; ++press) {
    menu->TogglMenu();
    Seconds(0.25);  // half of the linear turn
    float z = menu->mainButton->transform().localEulerAngles().z;
    EXPECT_NEAR(z, 180, 0.5) << "press " << press;
    // With the 0.25 s already run this makes 0.55 s, past the end of the 0.5 s turn, so the second
    // press starts from rest.
    Seconds(0.3);
  }
}

TEST_F(SettingsMenuTest, HidingTheMenuWhileFannedOutFoldsItAtOnce) {
  FirstFrame();
  menu->TogglMenu();
  Seconds(0.5);
  // No frame runs between this and the checks, so the fold has to happen in the deactivation
  // itself and not through a tween.
  menu->gameObject().SetActive(false);
  EXPECT_FALSE(menu->isExpanded);
  for (int i = 0; i < 3; ++i)
    ExpectAt(ItemAt(i), menu->mainButtonPosition);
}

TEST_F(SettingsMenuTest, DestroyingTheMenuUnbindsItsButton) {
  FirstFrame();
  engine::ui::Button* main = menu->mainButton;
  // Moved out from under the menu, the button outlives it and can still be asked for its
  // listeners.
  main->transform().SetParent(&Canvas().transform());
  engine.Destroy(menu->gameObject());
  Frames(1);
  EXPECT_EQ(main->onClick.listenerCount(), 0);
  main->Press();  // no menu to toggle any more
}

}  // namespace
}  // namespace flow_test
