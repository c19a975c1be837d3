#pragma once
// The reward parts of "MainMenu": the level-complete panel with its skin progress, spin
// wheel and earned-skin area; the cash counter, level name and level bar of the main
// screen and the result panels; the flying-cash effect.
#include "engine/core/engine.hpp"
#include "scenes/game_assets.hpp"

namespace game {
class TotalCash;
}

namespace scenes {

// The hidden level-complete panel under canvas.
engine::GameObject& BuildLevelCompletePanel(engine::Engine& e, const GameAssets& assets,
                                            engine::Transform& canvas);
// Cash counter, "LEVEL n" and the level bar on the main screen's content.
void BuildMainScreenRewards(engine::Engine& e, const GameAssets& assets,
                            engine::Transform& content);
// "LEVEL n" under the level-failed panel's title: the stored level did not move on.
void AddFailedLevelName(engine::Engine& e, engine::GameObject& panelRoot);
// A cash counter placed from parent's top left corner; its "Coin" child is where cash
// flies to.
game::TotalCash& BuildCashCounter(engine::Engine& e, const GameAssets& assets,
                                  engine::Transform& parent, engine::Vector2 fromTopLeft);
// The one cash effect of the scene, with its cash picture template.
void BuildCashEffect(engine::Engine& e, const GameAssets& assets, engine::Transform& canvas);

}  // namespace scenes
