/*
 * Keeps scene builders by name and at most one requested load, left in pending_ for the Engine.
 */
#include "engine/core/scene.hpp"

#include "engine/core/log.hpp"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) {
  builders_[std::move(name)] = std::move(builder);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!Has(name)) {
    Log("LoadScene: no scene named \"", name, "\"");
    return nullptr;
  }
  if (pending_)
    Log("LoadScene: \"", name, "\" replaces the pending load of \"", pending_->name, "\"");
  // A new object, so whoever holds the replaced load does not see it renamed.
  pending_ = std::make_shared<SceneLoad>();
  pending_->name = std::string(name);
  return pending_;
}

}  // namespace engine
