/*
 * Starts two tracks side by side: a drift of the anchored position, and a chain of two scale
 * tweens whose last callback destroys the object. The stream has to be set before Start, because
 * the drift is drawn there.
 */
#include "game/effects/emoji.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

using engine::tween::Ease;

void Emoji::DoShowEmoji() {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (!rect) {
    engine::Log("Emoji on '", name(), "': no UI rectangle; removed");
    engine().Destroy(gameObject());
    return;
  }
  float dx = stream_.Range(-kScatterX, kScatterX);
  float dy = stream_.Range(kRiseMin, kRiseMax);
  engine::Vector2 at = rect->anchoredPosition();
  // The scale chain ends after 0.25 + 0.15 = 0.4 seconds, so the object goes before this 0.5
  // second drift is complete.
  engine::tween::MoveAnchored(*rect, {at.x + dx, at.y + dy}, kDriftSeconds);
  engine::Transform& t = transform();
  t.SetLocalScale(engine::Vector3::one() * kStartScale);
  engine::GameObject* self = &gameObject();
  // The scale tweens end with the object, so their callbacks never see it gone.
  engine::tween::Scale(t, kPopScale, kPopSeconds).SetEase(Ease::OutQuad).OnComplete([self] {
    engine::tween::Scale(self->transform(), kSettleScale, kSettleSeconds)
        .SetEase(Ease::OutQuad)
        .OnComplete([self] { self->engine().Destroy(*self); });
  });
}

}  // namespace game
