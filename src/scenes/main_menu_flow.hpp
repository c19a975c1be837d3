#pragma once
// The "MainMenu" pieces of the app flow: the game camera with its markers, the
// tutorial (screens, arrow and trigger) and the settings menu.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/settings_menu.hpp"
#include "game/match/game_play_controller.hpp"
#include "scenes/game_assets.hpp"
#include "scenes/main_menu_parts.hpp"

namespace scenes {

// The camera with CameraFollow and its markers: start, playing and shop views and the
// player's spots on the 3x3 and 4x4 floors; the playing view keeps the floor and the
// points of `keepInView` in sight.
void BuildGameCamera(engine::Engine& e, engine::Vector3 playerSpot3X3,
                     engine::Vector3 playerSpot4X4, const std::vector<engine::Vector3>& keepInView);

// The tutorial panel under the canvas, hidden until the tap: its two screens.
engine::GameObject& BuildTutorialPanel(engine::Engine& e, const GameAssets& assets,
                                       engine::Transform& canvas);
// The arrow over the safe tile of the 3x3 floor and the trigger volume under it; the
// tutorial panel shows the arrow with its second screen. Also the push-off hint of a
// dropped floor: its instruction beside the tutorial panel and its arrow.
void BuildTutorialArrow(engine::Engine& e, const GameAssets& assets, const ArenaRefs& arena,
                        game::GamePlayController& controller);

// The settings button and its three toggles, over the tap-to-play area so it takes its
// own taps; it goes with the tap-to-play button at the tap.
void BuildSettingsMenu(engine::Engine& e, const GameAssets& assets);
// The music, sound and vibration toggles under parent, each on its own item (folded:
// transparent, at the parent's middle). Items in that order.
std::vector<game::SettingsMenuItems*> BuildSettingToggles(engine::Engine& e,
                                                          const GameAssets& assets,
                                                          engine::Transform& parent);
// The pause panel over the whole canvas and the small pause button of a match; built
// last so it lies over everything else on the canvas.
void BuildPauseMenu(engine::Engine& e, const GameAssets& assets);

}  // namespace scenes

namespace scenes::flow_ui {

// A label with an outline and a drop shadow, legible over the arena.
engine::ui::Text& Label(engine::Engine& e, engine::Transform& parent, const std::string& text,
                        engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                        float fontSize, engine::Color color);
// An image of a sprite (or a plain colour without one).
engine::ui::Image& Picture(engine::Engine& e, engine::Transform& parent, const std::string& name,
                           engine::Sprite sprite, engine::Vector2 anchor, engine::Vector2 position,
                           engine::Vector2 size, engine::Color color);
// A named UI icon of the art, or none.
engine::Sprite Icon(const GameAssets& assets, std::string_view name);

}  // namespace scenes::flow_ui
