#pragma once
// Scenes by name. A load is asynchronous: it is requested now and the switch
// happens at the end of the following frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Engine;

struct SceneLoad {
  std::string name;
  float progress = 0;
  bool isDone = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;

  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }
  // Null, with a log line, for a scene nobody registered.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  const std::string& activeSceneName() const { return active_; }

 private:
  friend class Engine;
  std::map<std::string, Builder, std::less<>> builders_;
  std::shared_ptr<SceneLoad> pending_;
  std::string active_;
};

}  // namespace engine
