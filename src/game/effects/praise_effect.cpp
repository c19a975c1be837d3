/*
 * Init takes the rectangle's resting place as the centre and derives both off-screen points from
 * it, so it has to run before the first show. PraiseEffectShow then picks a side at random and
 * chains three moves, each started when the one before it completes. The last one calls Finish,
 * which hides the picture and clears _isRunning so that the next request is accepted.
 */
#include "game/effects/praise_effect.hpp"

#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {
namespace {

constexpr uint64_t kPraiseSideStream = 0x5357454550ull;
using engine::tween::Ease;

}  // namespace

void PraiseEffect::Awake() {
  SetInstance(this);
  // The side is drawn from a stream split off here, so a show takes no draw from random() itself.
  stream_ = random().Split(kPraiseSideStream);
}

void PraiseEffect::Init() {
  if (RectDodge) OriginPos = RectDodge->anchoredPosition();
  Pos1 = {OriginPos.x - kOffScreen, OriginPos.y};
  Pos2 = {OriginPos.x + kOffScreen, OriginPos.y};
  if (imgTextEffect) imgTextEffect->gameObject().SetActive(false);
}

void PraiseEffect::ConvertText(TextType textType) {
  if (!imgTextEffect) return;
  switch (textType) {
    case TextType::Perfect:
      imgTextEffect->sprite = spPerfect;
      break;
    case TextType::Great:
      imgTextEffect->sprite = spGreat;
      break;
    case TextType::Excellent:
      imgTextEffect->sprite = spExcellent;
      break;
    case TextType::Cool:
      imgTextEffect->sprite = spCool;
      break;
    case TextType::Good:
      imgTextEffect->sprite = spGood;
      break;
  }
  imgTextEffect->SetNativeSize();
}

void PraiseEffect::PraiseEffectShow(TextType textType) {
  if (_isRunning) return;
  // Tested before _isRunning is set: a sweep that cannot move would never reach Finish and would
  // block all later requests.
  if (!RectDodge || !imgTextEffect) {
    engine::Log("PraiseEffect on '", name(), "': no moving rectangle or image; no praise shown");
    return;
  }
  _isRunning = true;
  ConvertText(textType);
  imgTextEffect->gameObject().SetActive(true);
  // 1: in from the right; 0: in from the left. The exit is on the other side.
  float side = stream_.Range(0, 2) == 1 ? 1.0f : -1.0f;
  // Relative to OriginPos.x, side 1 enters at 950, slows at 150, drifts to -150 and leaves at
  // -950; side -1 runs the mirror image.
  _newPos1 = side > 0 ? Pos2 : Pos1;
  _newPos2 = side > 0 ? Pos1 : Pos2;
  StartSlowPos = {OriginPos.x + side * kSlowOffset, OriginPos.y};
  SlowPos = {OriginPos.x - side * kSlowOffset, OriginPos.y};
  RectDodge->SetAnchoredPosition(_newPos1);
  // The later steps run after this call has returned, so they look the component up through self
  // instead of holding this.
  auto self = ref<PraiseEffect>();
  auto step = [self](engine::Vector2 PraiseEffect::*to, float seconds) {
    PraiseEffect* p = self.Get();
    return p ? engine::tween::MoveAnchored(*p->RectDodge, p->*to, seconds).SetEase(Ease::OutQuad)
             : engine::tween::Tween();
  };
  step(&PraiseEffect::StartSlowPos, kEntrySeconds).OnComplete([self, step] {
    step(&PraiseEffect::SlowPos, kDriftSeconds).OnComplete([self, step] {
      step(&PraiseEffect::_newPos2, kExitSeconds).OnComplete([self] {
        if (PraiseEffect* p = self.Get()) p->Finish();
      });
    });
  });
}

void PraiseEffect::Finish() {
  if (imgTextEffect) imgTextEffect->gameObject().SetActive(false);
  if (RectDodge) RectDodge->SetAnchoredPosition(_newPos1);
  _isRunning = false;
}

}  // namespace game
