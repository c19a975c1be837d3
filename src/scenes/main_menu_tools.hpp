#pragma once
// The "MainMenu" panels over everything else: the rating prompt and the tester's panel.
#include "engine/core/engine.hpp"
#include "scenes/game_assets.hpp"
#include "scenes/main_menu_parts.hpp"

namespace scenes {

inline constexpr const char* kRateCloseButton = "ButtonRateClose";

// The rating panel with its five stars, rate and close buttons, and RateController,
// which opens it at its first frame when the prompt rule says so.
void BuildRatePanel(engine::Engine& e, const GameAssets& assets);
// ToolTest with its panel: the level field, the scenery buttons, unlock all, remove ads
// and one EnemyPicker toggle per opponent template. Hidden unless the run's switch opens it.
void BuildToolTestPanel(engine::Engine& e, const GameAssets& assets, const ArenaRefs& arena);

}  // namespace scenes
