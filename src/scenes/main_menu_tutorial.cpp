// The tutorial of level 1 in "MainMenu": two instruction screens on the canvas, and in
// the arena an arrow over the safe tile with the trigger volume that drops the floor;
// after the drop, the push-off instruction and an arrow over a standing opponent.
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/canvas_group.hpp"
#include "game/match/tile_map.hpp"
#include "game/match/tutorial.hpp"
#include "scenes/controls_help.hpp"
#include "scenes/main_menu_flow.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// ---- scene values --------------------------------------------------------------
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kCentre{0.5f, 0.5f};
// Between the floor and the joystick's area, off the billboard it points to.
constexpr Vector2 kBannerPosition{0, -1130};
constexpr Vector2 kBannerSize{940, 250};
constexpr Vector2 kTitlePosition{0, 45};
constexpr Vector2 kHintPosition{0, -55};
constexpr Vector2 kTitleSize{900, 110};
constexpr Vector2 kHintSize{880, 90};
constexpr float kTitleFont = 68;
constexpr float kHintFont = 52;
constexpr Color kBannerColor = Color::FromBytes(70, 60, 150, 225);
constexpr Color kTitleColor = Color::FromBytes(255, 214, 60);
constexpr Color kHintColor = Color::FromBytes(255, 255, 255);
constexpr float kPanelBorder = art::kPanelBorder;
constexpr Vector2 kBelow{0.5f, 0};
constexpr Vector2 kHelpPosition{0, -110};
constexpr Vector2 kHelpSize{1000, 200};
constexpr float kHelpFont = 44;

constexpr int kSafeTile = game::GamePlayController::kTutorialSafeTile;
// The arrow's tip above the tile, moved towards the camera so that from the playing
// view it points onto the tile's middle; the arrow leans back to face the camera.
constexpr float kTipHeight = 1.4f;
constexpr float kArrowLean = -1.1f;
constexpr Vector3 kArrowTilt{40, 0, 0};
constexpr float kArrowBob = 0.6f;
constexpr Color kArrowColor = Color::FromBytes(255, 196, 40);
constexpr Vector3 kHeadAt{0, 0.4f, 0};
constexpr Vector3 kHeadScale{0.95f, 0.8f, 0.95f};
constexpr Vector3 kShaftAt{0, 1.2f, 0};
constexpr Vector3 kShaftScale{0.36f, 0.9f, 0.36f};
// The volume reaches from the floor to above a character's head, narrower than the
// tile so the player has to stand on it.
constexpr Vector3 kTriggerSize{1.6f, 2.6f, 1.6f};
constexpr float kTriggerCentreY = 1.0f;
// The push-off arrow: its tip just over the opponent's head (the body is its hips).
constexpr float kPushOffTipHeight = 1.4f;
constexpr float kPushOffBob = 0.4f;
constexpr Color kPushOffColor = Color::FromBytes(255, 90, 60);

GameObject& Screen(engine::Engine& e, const GameAssets& assets, engine::Transform& panel,
                   const char* name, const std::string& title, const std::string& hint) {
  auto& banner = flow_ui::Picture(e, panel, name, assets.art.panel, kTop, kBannerPosition,
                                  kBannerSize, kBannerColor);
  banner.type = engine::ui::ImageType::Sliced;
  banner.border = {kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder};
  flow_ui::Label(e, banner.transform(), title, kCentre, kTitlePosition, kTitleSize, kTitleFont,
                 kTitleColor);
  flow_ui::Label(e, banner.transform(), hint, kCentre, kHintPosition, kHintSize, kHintFont,
                 kHintColor);
  banner.gameObject().SetActive(false);
  return banner.gameObject();
}

// A downward arrow with its tip at parent's origin, leaning back to face the camera.
void ArrowShape(engine::Engine& e, const GameAssets& assets, engine::Transform& parent,
                Color color) {
  const auto& meshes = assets.art.meshes;
  GameObject& pointer = Child(e, "Pointer", parent, {}, Vector3::one(), kArrowTilt);
  AddMesh(Child(e, "Head", pointer.transform(), kHeadAt, kHeadScale, {180, 0, 0}), meshes.cone,
          color);
  AddMesh(Child(e, "Shaft", pointer.transform(), kShaftAt, kShaftScale), meshes.cylinder, color);
}

// The push-off hint: its instruction on the canvas beside the tutorial panel (which is
// hidden by the time it shows), and its arrow in the world.
void BuildPushOffHint(engine::Engine& e, const GameAssets& assets,
                      const game::GamePlayController& controller) {
  engine::Transform* canvas =
      controller.TutorialPanel ? controller.TutorialPanel->transform().parent() : nullptr;
  if (!canvas) {
    engine::Log("BuildPushOffHint: no tutorial panel on a canvas; no push-off hint");
    return;
  }
  auto& holder = UiFill(e, "TutorialHint", *canvas);
  holder.transform().SetSiblingIndex(controller.TutorialPanel->transform().GetSiblingIndex() + 1);
  auto& group = holder.gameObject().AddComponent<engine::ui::CanvasGroup>();
  group.blocksRaycasts = false;
  group.interactable = false;
  auto& hint = holder.gameObject().AddComponent<game::TutorialHint>();
  hint.Instruction = &Screen(e, assets, holder.transform(), "PushOffInstruction", "PUSH IT OFF!",
                             "Run into it to knock it off the tile");
  GameObject& arrow = e.CreateObject("PushOffArrow");
  ArrowShape(e, assets, arrow.transform(), kPushOffColor);
  arrow.SetActive(false);
  hint.Arrow = &arrow;
  hint.arrowHeight = kPushOffTipHeight;
  hint.bobHeight = kPushOffBob;
}

}  // namespace

GameObject& BuildTutorialPanel(engine::Engine& e, const GameAssets& assets,
                               engine::Transform& canvas) {
  auto& panel = UiFill(e, "TutorialPanel", canvas);
  // Screens only: the joystick under them keeps the pointer.
  auto& group = panel.gameObject().AddComponent<engine::ui::CanvasGroup>();
  group.blocksRaycasts = false;
  group.interactable = false;
  auto& tutorial = panel.gameObject().AddComponent<game::Tutorial>();
  tutorial.TutorialStep1 = &Screen(e, assets, panel.transform(), "TutorialStep1",
                                   "WATCH THE BILLBOARD", "Its picture marks the safe tile");
  // How to move, under the first screen's banner.
  BuildControlsHelp(e, tutorial.TutorialStep1->transform(), kBelow, kHelpPosition, kHelpSize,
                    kHelpFont);
  tutorial.TutorialStep2 = &Screen(e, assets, panel.transform(), "TutorialStep2",
                                   "RUN TO THE ARROW!", "Stand on the tile with that picture");
  panel.gameObject().SetActive(false);
  return panel.gameObject();
}

void BuildTutorialArrow(engine::Engine& e, const GameAssets& assets, const ArenaRefs& arena,
                        game::GamePlayController& controller) {
  BuildPushOffHint(e, assets, controller);
  if (arena.ListTileMap3X3.size() <= kSafeTile || !arena.Map3X3) return;
  Vector3 tile = arena.ListTileMap3X3[kSafeTile]->transform().position();
  GameObject& arrow = e.CreateObject("TutorialArrow", &arena.Map3X3->transform());
  arrow.transform().SetPosition(tile + Vector3{0, kTipHeight, kArrowLean});
  arrow.AddComponent<game::TutorialArrow>().highdistance = kArrowBob;
  ArrowShape(e, assets, arrow.transform(), kArrowColor);

  GameObject& volume = Child(e, "TutorialTrigger", arrow.transform(),
                             {0, kTriggerCentreY - kTipHeight, -kArrowLean});
  auto& box = volume.AddComponent<engine::BoxCollider>();
  box.SetSize(kTriggerSize);
  box.SetIsTrigger(true);
  auto& trigger = volume.AddComponent<game::TutorialTrigger>();
  trigger.Tutorial = controller.TutorialPanel;
  arrow.SetActive(false);
  if (controller.TutorialPanel) {
    if (auto* tutorial = controller.TutorialPanel->GetComponent<game::Tutorial>()) {
      tutorial->Arrow = &arrow;
    }
  }
}

}  // namespace scenes
