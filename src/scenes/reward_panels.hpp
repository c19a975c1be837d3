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
// The cash counter over the level-failed panel and "LEVEL n" under its title (the stored
// level did not move on, so it is the one just played).
void AddFailedPanelRewards(engine::Engine& e, const GameAssets& assets,
                           engine::GameObject& panelRoot);
// A cash counter placed from parent's top left corner; its "Coin" child is where cash
// flies to.
game::TotalCash& BuildCashCounter(engine::Engine& e, const GameAssets& assets,
                                  engine::Transform& parent, engine::Vector2 fromTopLeft);
// The one cash effect of the scene, with its cash picture template.
void BuildCashEffect(engine::Engine& e, const GameAssets& assets, engine::Transform& canvas);

}  // namespace scenes
