#pragma once
// The analytics calls of the app flow. Each reaches the analytics controller when it
// is present and offers that event; until then the call is skipped.
#include <string>

#include "game/services/analytics_controller.hpp"

namespace game::flow_analytics {

template <class A>
void TutorialBegin(A* a) {
  if constexpr (requires { a->TutorialBegin(); }) {
    if (a) a->TutorialBegin();
  }
}

template <class A>
void TutorialStep(A* a, int step) {
  if constexpr (requires { a->TutorialStep(step); }) {
    if (a) a->TutorialStep(step);
  }
}

template <class A>
void TutorialComplete(A* a) {
  if constexpr (requires { a->TutorialComplete(); }) {
    if (a) a->TutorialComplete();
  }
}

template <class A>
void SettingMusic(A* a, const std::string& value) {
  if constexpr (requires { a->SettingMusic(value); }) {
    if (a) a->SettingMusic(value);
  }
}

template <class A>
void SettingSound(A* a, const std::string& value) {
  if constexpr (requires { a->SettingSound(value); }) {
    if (a) a->SettingSound(value);
  }
}

template <class A>
void SettingVibrate(A* a, const std::string& value) {
  if constexpr (requires { a->SettingVibrate(value); }) {
    if (a) a->SettingVibrate(value);
  }
}

inline AnalyticsController* Analytics() {
  return AnalyticsController::instance;
}

}  // namespace game::flow_analytics
