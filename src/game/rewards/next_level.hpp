#pragma once
// What the level-complete panel's choices share: the rewarded ad in front of a reward, and
// the way out to "MainMenu" for the next level.
#include <functional>

#include "engine/core/component.hpp"

namespace engine {
class Engine;
}
namespace engine::ui {
class RectTransform;
}

namespace game {

// With ads removed `reward` runs at once; otherwise after a rewarded ad placed on the
// level-complete panel, paying cash. An ad that is not ready pops "ADS NOT READY" under
// popupParent and drops the reward; without an ad controller nothing happens.
void RewardAfterAd(std::function<void()> reward, engine::ui::RectTransform* popupParent);

// The same for a method of owner, which is skipped when owner is gone by the ad's end.
template <class T>
void RewardAfterAd(T& owner, void (T::*reward)(), engine::ui::RectTransform* popupParent) {
  engine::Ref<T> self = owner.template ref<T>();
  RewardAfterAd(
      [self, reward] {
        if (T* alive = self.Get()) (alive->*reward)();
      },
      popupParent);
}

// Writes the `replay` trace event and asks for "MainMenu".
void LoadNextLevel(engine::Engine& engine);

}  // namespace game
