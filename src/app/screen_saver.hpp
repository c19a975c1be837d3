#pragma once
// The desktop's screensaver waits only while a match is being played.
namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace app {

// A match is being played: started and not over, with neither the pause panel over it
// nor the app away (the window out of focus or covered by a full-screen ad).
bool MatchBeingPlayed(const engine::Engine& engine);

// Once a frame: holds the screensaver off while a match is being played and lets it run
// in the menus, the panels and any pause.
void FollowMatchWithScreenSaver(engine::Window& window, const engine::Engine& engine);

}  // namespace app
