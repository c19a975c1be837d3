#pragma once
// Analytics events of the match. Events reach the analytics service once it is ready.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace game {

class AnalyticsController : public engine::Component,
                            public engine::SharedInstance<AnalyticsController> {
 public:
  void Awake() override { SetInstance(this); }

  void LogEventLoadEnd() {}
  void SkinUsed(std::string_view /*typePlayer*/, int /*idPlayer*/) {}
  void CampainLevelComplete() {}
  void LevelEnd(std::string_view /*result*/) {}
  void LevelStart() {}
};

}  // namespace game
