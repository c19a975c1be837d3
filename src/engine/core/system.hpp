#pragma once
// An engine-wide service that takes part in the frame (physics, tweens, animation,
// rendering, input). The Engine owns its systems and calls them in frame order.
#include <string>

namespace engine {

class Component;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void ProcessInput() {}
  // After every FixedUpdate of the step: the physics step and its trigger events.
  virtual void FixedStep(float /*dt*/) {}
  virtual void UpdateTweens(float /*dt*/, float /*unscaledDt*/) {}
  virtual void Animate(float /*dt*/) {}
  virtual void Render() {}
  // A component is about to be freed: drop every link to it.
  virtual void OnComponentDestroyed(Component& /*component*/) {}
  virtual void OnSceneUnloaded() {}
  virtual void OnSceneLoaded(const std::string& /*name*/) {}
};

}  // namespace engine
