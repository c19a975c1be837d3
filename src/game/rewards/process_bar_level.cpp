/*
 * Paints the level bar once on waking and runs the current segment's pulse: Awake enables that
 * segment's SegmentPulse, whose OnEnable and OnDisable start and stop the tween.
 */
#include "game/rewards/process_bar_level.hpp"

#include "engine/core/object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "game/state/manager_data.hpp"

namespace game {

void ProcessBarLevel::Awake() {
  // Level 6 gives c = 2: segment 1 is complete, 2 is current and the rest stay untouched. Level 8
  // gives c = 0, which stands for the fourth segment.
  int c = ManagerData::Level() % kGroup;
  for (int i = 1; i <= static_cast<int>(ListLevelBar.size()); ++i) {
    engine::ui::Image* segment = ListLevelBar[i - 1];
    if (!segment) continue;
    if (c == i || (c == 0 && i == kGroup)) {
      segment->sprite = barCurrent;
      if (auto* pulse = segment->GetComponent<SegmentPulse>()) pulse->SetEnabled(true);
    } else if (i < c || (c == 0 && i < kGroup)) {
      segment->sprite = barComplete;
    }
  }
}

void SegmentPulse::OnEnable() {
  engine::tween::Scale(transform(), kScale, kSeconds)
      .SetEase(engine::tween::Ease::InOutQuad)
      .SetLoops(-1, engine::tween::LoopType::Yoyo);
}

void SegmentPulse::OnDisable() {
  // The endless tween has to go first, or it would scale over the reset.
  engine::tween::KillAll(gameObject());
  transform().SetLocalScale(engine::Vector3::one());
}

}  // namespace game
