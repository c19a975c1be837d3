/*
 * Puts one object in the scene whose component turns it every frame and logs the time once a
 * second.
 */
#include "scenes/placeholder_scene.hpp"

#include "engine/core/log.hpp"

namespace scenes {
namespace {

class Heartbeat : public engine::Component {
 public:
  void Start() override { InvokeRepeating("Beat", 1.0, 1.0); }
  // Scaled by the frame time, so a full turn takes four seconds at any frame rate.
  void Update() override { transform().Rotate({0, 90.0f * time().deltaTime, 0}); }

 protected:
  // Finds the method by its text name in kMethods; the name given in Start must match an entry
  // there.
  bool CallMethod(std::string_view name) override { return CallNamed(this, name, kMethods); }

 private:
  void Beat() { engine::Log("heartbeat at ", time().time, " s"); }
  static constexpr engine::NamedMethod<Heartbeat> kMethods[] = {{"Beat", &Heartbeat::Beat}};
};

}  // namespace

void BuildPlaceholderScene(engine::Engine& engine) {
  engine::GameObject& marker = engine.CreateObject("Marker");
  marker.AddComponent<Heartbeat>();
}

}  // namespace scenes
