#pragma once
// The pieces of the "MainMenu" scene, built in this order by BuildMainMenuScene.
#include "engine/core/engine.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/level.hpp"
#include "scenes/game_assets.hpp"

namespace engine::ui {
class Image;
}
namespace game {
class ManagerJoystick;
}

namespace scenes {

// Arena: both floors with their tiles, ground colliders and way points, the
// billboard, the kill and lock volumes, the player anchors, the scenery sets and
// the camera. What the level set-up and the match controller need of it comes back
// here; the level is made after the arena so that it wakes after the picture lists.
struct ArenaRefs {
  game::EviromentController* enviromentController = nullptr;
  engine::GameObject* Map3X3 = nullptr;
  engine::GameObject* Map4X4 = nullptr;
  engine::GameObject* WayPoint3X3 = nullptr;
  engine::GameObject* WayPoint4X4 = nullptr;
  std::vector<game::TileMap*> ListTileMap3X3, ListTileMap4X4;
  std::vector<engine::MeshRenderer*> ListPlatform3X3, ListPlatform4X4;
  engine::Transform* PlayerPosInMap3X3 = nullptr;
  engine::Transform* PlayerPosInMap4X4 = nullptr;
  engine::Transform* PlayerPosInShop = nullptr;
};
ArenaRefs BuildArena(engine::Engine& e, const GameAssets& assets);
// The one hand-over of the arena to the game: the floors, their tiles, platforms and way
// points and the scenery sets to the level set-up, the player's spots to the controller.
void ApplyArenaDimensions(const ArenaRefs& arena, game::Level& level,
                          game::GamePlayController& controller);
// The canvas the scene's screens are laid out on.
engine::Transform& BuildCanvas(engine::Engine& e);
// The match's HUD on the canvas: the countdown number (hidden until a turn counts) and the
// joystick panel with its base and knob (hidden until the match starts).
struct MatchHud {
  engine::ui::Image* countdown = nullptr;
  engine::GameObject* joystickPanel = nullptr;
  game::ManagerJoystick* joystick = nullptr;
};
MatchHud BuildMatchHud(engine::Engine& e, const GameAssets& assets, engine::Transform& canvas);
// Canvas: menu content and tap-to-play, the match's HUD, tutorial panel, level-complete
// and level-failed panels.
void BuildMenuUi(engine::Engine& e, const GameAssets& assets, game::GamePlayController& controller);
// Feedback effects on the canvas: praise sweep, popup, emojis, the frame-rate counter,
// and the fades of the end panels (built before this).
void BuildEffectsUi(engine::Engine& e, const GameAssets& assets, engine::Transform& canvas,
                    game::GamePlayController& controller);
// The effect templates copied at a win.
void SetEffectTemplates(GameAssets& assets, game::GamePlayController& controller);

}  // namespace scenes
