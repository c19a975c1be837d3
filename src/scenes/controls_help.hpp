#pragma once
// The controls in words: how to move, and that running into an opponent knocks it over.
// One object of its own, so the menu, the tutorial's first screen and the pause panel each
// place one where their layout has room.
#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"

namespace scenes {

inline constexpr const char* kControlsHelpName = "ControlsHelp";
inline constexpr const char* kControlsText =
    "Move: drag on the screen,\n"
    "arrow keys / WASD or a gamepad stick\n"
    "Run into an opponent to knock it over";

engine::ui::Text& BuildControlsHelp(engine::Engine& e, engine::Transform& parent,
                                    engine::Vector2 anchor, engine::Vector2 position,
                                    engine::Vector2 size, float fontSize);

}  // namespace scenes
