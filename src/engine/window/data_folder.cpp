#include "engine/window/data_folder.hpp"

#include <SDL.h>

namespace engine {

std::filesystem::path DefaultDataFolder() {
  char* path = SDL_GetPrefPath("tilefall", "tilefall");
  if (!path) return std::filesystem::current_path() / "tilefall-data";
  std::filesystem::path out(path);
  SDL_free(path);
  return out;
}

}  // namespace engine
