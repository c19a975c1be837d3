#include <algorithm>
#include <string>
#include <vector>

#include "art/ui_sprites.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/characters/manager_joystick.hpp"
#include "game/flow/submit_button.hpp"
#include "game/flow/tap_buttons.hpp"
#include "game/flow/unsaved_notice.hpp"
#include "game/flow/wait_show_button.hpp"
#include "game/match/match_status_line.hpp"
#include "game/shared/turn_timings.hpp"
#include "game/state/manager_data.hpp"
#include "scenes/controls_help.hpp"
#include "scenes/effect_looks.hpp"
#include "scenes/joystick_area.hpp"
#include "scenes/main_menu_flow.hpp"
#include "scenes/main_menu_parts.hpp"
#include "scenes/reward_panels.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/wide_place.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// ---- scene values (reference units of the 1080 x 1920 canvas) ------------------
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kBottom{0.5f, 0};
constexpr Color kTitleColor = Color::FromBytes(255, 255, 255);
// The title's box: its word and no more, clear of the settings button beside it.
constexpr Vector2 kTitleSize{640, 200};
constexpr Color kOutline = Color::FromBytes(40, 30, 80);
constexpr Color kPanelColor = Color::FromBytes(70, 60, 150, 235);
constexpr Color kDim = Color::FromBytes(10, 10, 30, 150);
constexpr Color kPlayColor = Color::FromBytes(255, 196, 40);
constexpr Color kFailColor = Color::FromBytes(240, 90, 90);
// The countdown number: beside the billboard, in the top right corner, off the floor.
constexpr Vector2 kTopRight{1, 1};
constexpr Vector2 kCountdownPosition{-190, -330};
constexpr Vector2 kCountdownSize{280, 280};
constexpr Vector2 kJoystickBase{420, 420};
constexpr Vector2 kJoystickKnob{190, 190};
constexpr Vector2 kJoystickPosition{0, 360};
// The joystick listens on the whole screen below the top HUD (the pause button and the
// match line).
constexpr float kTopHudDepth = 220;
// The tutorial's screens on a wide screen: left of the floor.
constexpr Vector2 kLeftMiddle{0, 0.5f};
constexpr Vector2 kTutorialWidePosition{560, 100};
// The line with the level and the opponents left, along the top left during a match:
// clear of the billboard in portrait (below it) and in landscape (beside it), and right
// of the pause button, level with its middle.
constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kMatchLinePosition{190 + 400, -100};
constexpr Vector2 kMatchLineSize{800, 70};
constexpr float kMatchLineFont = 42;
// The level-failed panel sits low and centred, over no full-screen dim, so the fall the
// camera turns to stays in sight above it in portrait and in landscape.
constexpr Vector2 kFailedPanelSize{820, 470};
constexpr Vector2 kFailedPanelPosition{0, 230 + 235};
constexpr Vector2 kButtonSize{520, 170};
// Panels and buttons are nine-sliced: their rounded corners keep one size (the sprite's
// border over this) whatever the rectangle.
constexpr float kSliceBorder = art::kPanelBorder;
constexpr float kSlicePixelsPerUnit = 0.5f;
constexpr float kEffectLifetime = 4;
constexpr Color kFireworksColor = Color::FromBytes(255, 90, 160);
constexpr float kReplayReveal = 1;  // seconds before the level-failed panel shows its button
// Under the title while the settings cannot be saved this run.
constexpr const char* kUnsavedNotice = "Progress is not saved this time";
constexpr Vector2 kNoticePosition{0, -265};
constexpr Vector2 kNoticeSize{1000, 70};
constexpr float kNoticeFont = 46;
constexpr Color kNoticeColor = Color::FromBytes(255, 110, 90);
// The controls, above the level line.
constexpr Vector2 kHelpPosition{0, 560};
constexpr Vector2 kHelpSize{1000, 180};
constexpr float kHelpFont = 42;
// A dim card behind the help, so it reads where it crosses the front tiles.
constexpr Vector2 kHelpBackingSize{940, 170};
constexpr Color kHelpBacking = Color::FromBytes(30, 22, 60, 150);

// The controller's countdown pictures: entry n is shown for the countdown value n, and the
// art's countdown[n] shows the number n + 1. Without uploaded art the list stays empty.
std::vector<engine::Sprite> CountdownSprites(const GameAssets& assets) {
  std::vector<engine::Sprite> sprites;
  const auto& numbers = assets.art.countdown;
  for (int value = 0; value <= game::turn::kCountdownFirst; ++value) {
    if (value < static_cast<int>(numbers.size())) sprites.push_back(numbers[value]);
  }
  return sprites;
}

engine::ui::Text& Label(engine::Engine& e, engine::Transform& parent, const std::string& text,
                        Vector2 anchor, Vector2 position, Vector2 size, float fontSize,
                        Color color = kTitleColor) {
  RectTransform& rect = UiRect(e, "Text", parent, anchor, position, size);
  auto& label = rect.gameObject().AddComponent<engine::ui::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.outlineWidth = fontSize * 0.08f;
  label.outlineColor = kOutline;
  label.shadowOffset = {0, -fontSize * 0.08f};
  return label;
}

engine::ui::Image& Picture(engine::Engine& e, engine::Transform& parent, const char* name,
                           engine::Sprite sprite, Vector2 anchor, Vector2 position, Vector2 size,
                           Color color = Color::white()) {
  RectTransform& rect = UiRect(e, name, parent, anchor, position, size);
  auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
  image.sprite = sprite;
  image.color = color;
  return image;
}

engine::ui::Image& Sliced(engine::ui::Image& image) {
  image.type = engine::ui::ImageType::Sliced;
  image.border = {kSliceBorder, kSliceBorder, kSliceBorder, kSliceBorder};
  image.pixelsPerUnitMultiplier = kSlicePixelsPerUnit;
  return image;
}

engine::ui::Button& AddButton(engine::Engine& e, engine::Transform& parent,
                              const GameAssets& assets, const std::string& name,
                              const std::string& text, Vector2 position, Color color) {
  auto& image = Sliced(
      Picture(e, parent, name.c_str(), assets.art.button, kCentre, position, kButtonSize, color));
  auto& button = image.gameObject().AddComponent<engine::ui::Button>();
  Label(e, image.transform(), text, kCentre, {0, 0}, kButtonSize, 72);
  return button;
}

// Where an end panel's box goes on the screen.
struct PanelPlace {
  Vector2 anchor, position, size;
};
constexpr PanelPlace kFailedPlace{kBottom, kFailedPanelPosition, kFailedPanelSize};

// A hidden panel with a title and one button that plays on; it takes the taps of the
// whole screen (the effects fade a dim in behind it).
GameObject& EndPanel(engine::Engine& e, engine::Transform& canvas, const GameAssets& assets,
                     const char* name, const std::string& title, const std::string& button,
                     Color buttonColor, PanelPlace place, float revealAfter = 0) {
  RectTransform& root = UiFill(e, name, canvas);
  root.gameObject().AddComponent<engine::ui::Image>().color = kDim;
  auto& panel = Sliced(Picture(e, root.transform(), "Panel", assets.art.panel, place.anchor,
                               place.position, place.size, kPanelColor));
  const float titleTop = std::min(150.0f, place.size.y * 0.22f);
  Label(e, panel.transform(), title, kTop, {0, -titleTop}, {800, 160}, 96);
  const float buttonY = -place.size.y * 0.23f;
  GameObject& buttonObject = AddButton(e, panel.transform(), assets, std::string("Button") + name,
                                       button, {0, buttonY}, buttonColor)
                                 .gameObject();
  buttonObject.AddComponent<game::ButtonTapToReplay>();
  buttonObject.AddComponent<game::SubmitButton>();
  if (revealAfter > 0) {
    // The button pops in a moment after the panel.
    auto& late = root.gameObject().AddComponent<game::WaitShowButton>();
    late.ButtonWaitShow = &buttonObject;
    late.timeWait = revealAfter;
    buttonObject.SetActive(false);
  }
  root.gameObject().SetActive(false);
  return root.gameObject();
}

// On a wide screen the floor fills the middle: the tutorial's screens go beside it.
void PlaceTutorialWide(WidePlaces& places, GameObject& panel) {
  for (const char* name : {"TutorialStep1", "TutorialStep2"}) {
    engine::Transform* screen = panel.transform().Find(name);
    auto* rect = screen ? screen->gameObject().GetComponent<RectTransform>() : nullptr;
    if (rect) places.Add(*rect, kLeftMiddle, kTutorialWidePosition);
  }
}

GameObject& MenuContent(engine::Engine& e, const GameAssets& assets, engine::Transform& canvas) {
  RectTransform& content = UiFill(e, "ContentTop", canvas);
  // Above the billboard and below the floor, so the arena stays in view.
  Label(e, content.transform(), "tilefall", kTop, {0, -130}, kTitleSize, 150, kPlayColor);
  GameObject& notice = Label(e, content.transform(), kUnsavedNotice, kTop, kNoticePosition,
                             kNoticeSize, kNoticeFont, kNoticeColor)
                           .gameObject();
  notice.SetName("UnsavedNotice");
  notice.SetActive(!game::ManagerData::SavesProgress());
  content.gameObject().AddComponent<game::UnsavedNotice>().notice = &notice;
  auto& backing = Sliced(Picture(e, content.transform(), "ControlsHelpBacking", assets.art.panel,
                                 kBottom, kHelpPosition, kHelpBackingSize, kHelpBacking));
  backing.raycastTarget = false;
  BuildControlsHelp(e, content.transform(), kBottom, kHelpPosition, kHelpSize, kHelpFont);
  BuildMainScreenRewards(e, assets, content.transform());
  return content.gameObject();
}

void MatchLine(engine::Engine& e, engine::Transform& canvas) {
  RectTransform& holder =
      UiRect(e, "MatchLine", canvas, kTopLeft, kMatchLinePosition, kMatchLineSize);
  auto& line = holder.gameObject().AddComponent<game::MatchStatusLine>();
  line.label = &Label(e, holder.transform(), "", kCentre, {0, 0}, kMatchLineSize, kMatchLineFont);
  line.label->alignment = engine::ui::TextAnchor::MiddleLeft;
}

void TapToPlay(engine::Engine& e, engine::Transform& canvas, GameObject& content) {
  RectTransform& area = UiFill(e, "ButtonTapToPlay", canvas);
  auto& hit = area.gameObject().AddComponent<engine::ui::Image>();
  hit.color = Color::clear();
  area.gameObject().AddComponent<engine::ui::Button>();
  area.gameObject().AddComponent<game::SubmitButton>();
  Label(e, area.transform(), "TAP TO PLAY", kBottom, {0, 420}, {1000, 140}, 96);
  area.gameObject().AddComponent<game::ButtonTapToPlay>().ContentTop = &content;
}

}  // namespace

engine::Transform& BuildCanvas(engine::Engine& e) {
  GameObject& canvasObject = e.CreateObject("Canvas");
  // The whole reference layout fits any window shape, landscape too.
  canvasObject.AddComponent<engine::ui::Canvas>().screenMatchMode =
      engine::ui::ScreenMatchMode::Expand;
  canvasObject.AddComponent<RectTransform>();
  return canvasObject.transform();
}

MatchHud BuildMatchHud(engine::Engine& e, const GameAssets& assets, engine::Transform& canvas) {
  MatchHud hud;
  hud.countdown =
      &Picture(e, canvas, "CountDownNumber", {}, kTopRight, kCountdownPosition, kCountdownSize);
  hud.countdown->preserveAspect = true;
  hud.countdown->gameObject().SetActive(false);

  // The joystick: a press anywhere below the top HUD shows the base there.
  RectTransform& joystick = UiFill(e, "JoyStickPanel", canvas);
  auto& area = joystick.gameObject().AddComponent<JoystickArea>();
  area.topInset = kTopHudDepth;
  area.baseHalf = kJoystickBase.y / 2;
  area.Layout();
  joystick.gameObject().AddComponent<engine::ui::Image>().color = Color::clear();
  auto& stick = joystick.gameObject().AddComponent<game::ManagerJoystick>();
  stick.imgJoystickBG = &Picture(e, joystick.transform(), "Base", assets.art.joystickBase, kBottom,
                                 kJoystickPosition, kJoystickBase);
  stick.imgJoystick = &Picture(e, stick.imgJoystickBG->transform(), "Knob", assets.art.joystickKnob,
                               kCentre, {0, 0}, kJoystickKnob);
  stick.imgJoystickBG->raycastTarget = false;
  stick.imgJoystick->raycastTarget = false;
  stick.imgJoystickBG->gameObject().SetActive(false);
  joystick.gameObject().SetActive(false);
  hud.joystickPanel = &joystick.gameObject();
  hud.joystick = &stick;
  return hud;
}

void BuildMenuUi(engine::Engine& e, const GameAssets& assets,
                 game::GamePlayController& controller) {
  engine::Transform& canvas = BuildCanvas(e);

  // The main screen: what the shop hides while it is open.
  RectTransform& mainScreen = UiFill(e, "MainScreen", canvas);
  GameObject& content = MenuContent(e, assets, mainScreen.transform());

  MatchHud hud = BuildMatchHud(e, assets, canvas);
  controller.CountDownNumber = hud.countdown;
  controller.ListSpriteCountDown = CountdownSprites(assets);
  controller.JoyStickPanel = hud.joystickPanel;
  controller.managerJoystick = hud.joystick;

  controller.TutorialPanel = &BuildTutorialPanel(e, assets, canvas);
  PlaceTutorialWide(canvas.gameObject().AddComponent<WidePlaces>(), *controller.TutorialPanel);
  MatchLine(e, canvas);

  controller.LevelComplete = &BuildLevelCompletePanel(e, assets, canvas);
  controller.LevelFailed = &EndPanel(e, canvas, assets, "LevelFailed", "YOU FELL!", "TRY AGAIN",
                                     kFailColor, kFailedPlace, kReplayReveal);
  AddFailedPanelRewards(e, assets, *controller.LevelFailed);
  mainScreen.transform().SetAsLastSibling();
  TapToPlay(e, mainScreen.transform(), content);
  BuildEffectsUi(e, assets, canvas, controller);
  BuildCashEffect(e, assets, canvas);
}

void SetEffectTemplates(GameAssets& assets, game::GamePlayController& controller) {
  auto effect = [](const char* name, engine::ParticleSettings settings) {
    return engine::Prefab{name, [name, settings](engine::Engine& e) -> GameObject& {
                            GameObject& o = e.CreateObject(name);
                            o.AddComponent<engine::ParticleEffect>(settings).playOnAwake = true;
                            e.Destroy(o, kEffectLifetime);
                            return o;
                          }};
  };
  if (!assets.fireWorkWin) {
    assets.fireWorkWin = effect("FireWorkWin", looks::Fireworks(kFireworksColor));
  }
  if (!assets.fireWorkBonus) {
    assets.fireWorkBonus = effect("FireWorkBonus", looks::Confetti());
  }
  controller.FireWorkWin = &assets.fireWorkWin;
  controller.FireWorkBonus = &assets.fireWorkBonus;
}

}  // namespace scenes
