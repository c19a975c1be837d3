#pragma once
// Templates: functions that build an object tree. Copying one into the scene is
// instantiation (Engine::Instantiate). Resource paths such as "Players/Rare1" name
// registered templates.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class GameObject;

struct Prefab {
  std::string name;
  std::function<GameObject&(Engine&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

class Resources {
 public:
  void Register(std::string path, std::function<GameObject&(Engine&)> build);
  // Null, with a log line, when nothing is registered under the path.
  const Prefab* Load(std::string_view path) const;
  bool Has(std::string_view path) const { return prefabs_.find(path) != prefabs_.end(); }

 private:
  std::map<std::string, Prefab, std::less<>> prefabs_;
};

}  // namespace engine
