#pragma once
// The way out of the level-complete panel: "MainMenu" again, for the next level.
namespace engine {
class Engine;
}

namespace game {

// Writes the `replay` trace event and asks for "MainMenu".
void LoadNextLevel(engine::Engine& engine);

}  // namespace game
