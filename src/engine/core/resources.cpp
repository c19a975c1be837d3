/*
 * Stores build functions by path and hands out pointers into the map, which stay valid while other
 * paths are added.
 */
#include "engine/core/resources.hpp"

#include "engine/core/log.hpp"

namespace engine {

void Resources::Register(std::string path, std::function<GameObject&(Engine&)> build) {
  // Copies path, since the next line moves it into the key.
  Prefab prefab{path, std::move(build)};
  prefabs_[std::move(path)] = std::move(prefab);
}

const Prefab* Resources::Load(std::string_view path) const {
  auto it = prefabs_.find(path);
  if (it == prefabs_.end()) {
    Log("Resources: nothing registered under \"", path, "\"");
    return nullptr;
  }
  return &it->second;
}

}  // namespace engine
