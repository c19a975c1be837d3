#pragma once
// The names the engine knows the game's scenes by: the scenes register under them, the
// game's flow loads them.
namespace game {

// The first scene: a loading bar that fills while the main menu loads.
inline constexpr const char* kLoadingScene = "Loading";
// The main menu and the match at once; every way to the next level loads it again.
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kRenderTestScene = "RenderTest";
inline constexpr const char* kPhysicsDropScene = "PhysicsDrop";

}  // namespace game
