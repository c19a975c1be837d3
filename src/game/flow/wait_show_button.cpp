/*
 * Reveals a button timeWait seconds after the start, growing it from 0.6 to 1.1 in 0.3 s and then
 * settling it to full size in 0.1 s.
 */
#include "game/flow/wait_show_button.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

using engine::Vector3;

void WaitShowButton::Start() {
  if (!ButtonWaitShow) {
    engine::Log("WaitShowButton on \"", name(), "\": no button to show");
    return;
  }
  StartCoroutine(waitShowButton());
}

engine::Routine WaitShowButton::waitShowButton() {
  // The button may be destroyed during the wait, so its ref is resolved again afterwards.
  engine::Ref<engine::GameObject> button = ButtonWaitShow->ref();
  ButtonWaitShow->transform().SetLocalScale(Vector3::one() * kHiddenScale);
  co_await engine::WaitForSeconds(timeWait);
  engine::GameObject* shown = button.Get();
  if (!shown) co_return;
  shown->SetActive(true);
  engine::Transform& t = shown->transform();
  engine::tween::Scale(t, Vector3::one() * kPopScale, kPopSeconds).OnComplete([&t] {
    engine::tween::Scale(t, Vector3::one(), kSettleSeconds);
  });
}

}  // namespace game
