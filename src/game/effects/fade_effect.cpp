#include "game/effects/fade_effect.hpp"

#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"

namespace game {

void FadeEffect::Fader() {
  if (!fadePanel) {
    engine::Log("FadeEffect on '", name(), "': no panel to fade");
    return;
  }
  // A fade still running from the last time would fight the new one.
  fade_.Kill();
  fadePanel->SetOpacity(isFadeIn ? kFadeInFrom : kFadeOutFrom);
  fade_ = engine::tween::Fade(*fadePanel, isFadeIn ? fadeInAmount : fadeOutAmount,
                              isFadeIn ? kFadeInSeconds : kFadeOutSeconds);
}

}  // namespace game
