#pragma once
// Keeps the menu's "progress is not saved" line shown exactly while progress is not being
// saved: the settings file could not be used, or writes wait in memory for it.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace game {

class UnsavedNotice : public engine::Component {
 public:
  engine::GameObject* notice = nullptr;

  void Start() override { Show(); }
  void Update() override { Show(); }

 private:
  void Show();
};

}  // namespace game
