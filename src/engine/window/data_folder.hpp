#pragma once
// Where the game keeps its saved data by default.
#include <filesystem>

namespace engine {

// The platform's per-user folder for the game (made if missing); where the platform has
// none, tilefall-data in the working directory.
std::filesystem::path DefaultDataFolder();

}  // namespace engine
