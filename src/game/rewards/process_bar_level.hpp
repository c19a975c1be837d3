#pragma once
// The bar of segments that counts the levels of the current group of four: finished
// levels take barComplete, the level to play takes barCurrent and its pulse.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/handles.hpp"

namespace engine::ui {
class Image;
}

namespace game {

class ProcessBarLevel : public engine::Component {
 public:
  static constexpr int kGroup = 4;

  engine::Sprite barComplete;
  engine::Sprite barCurrent;
  // Each segment's object may carry a SegmentPulse, switched on for the current one.
  std::vector<engine::ui::Image*> ListLevelBar;

  void Awake() override;
};

// The current segment's animation: a gentle endless pulse while enabled.
class SegmentPulse : public engine::Component {
 public:
  static constexpr float kScale = 1.15f;
  static constexpr float kSeconds = 0.5f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
