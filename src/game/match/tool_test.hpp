#pragma once
// The tester's panel: when present with chosen opponent templates it spawns those.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/resources.hpp"

namespace game {

class ToolTest : public engine::Component, public engine::SharedInstance<ToolTest> {
 public:
  std::vector<const engine::Prefab*> ListPrefabEnemy;

  void Awake() override { SetInstance(this); }
  virtual void ConfigEnemy() {}
};

}  // namespace game
