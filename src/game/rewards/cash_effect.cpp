/*
 * Turns a cash amount into a wallet booking and a flight of pictures. Pay copes with a missing
 * instance; CashReward books and spawns, then the coroutine CashRewardToTarget sends the pictures
 * off and refreshes the counter. ListCashClone links the steps: CashReward fills it, the coroutine
 * walks it, and each landing takes one entry off its front.
 */
#include "game/rewards/cash_effect.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "game/rewards/total_cash.hpp"

namespace game {
namespace {

constexpr uint64_t kBurstStream = 0x63617368ull;  // "cash"

}  // namespace

void CashEffect::Awake() {
  SetInstance(this);
  burst_ = random().Split(kBurstStream);
}

void CashEffect::CashReward(engine::Vector3 originPos, engine::Transform& parentCash,
                            engine::Transform& targetCash, engine::Vector3 localScale,
                            CashSource source, float amount, TotalCash* totalCash) {
  ListCashClone.clear();
  // Booked before any picture exists, so a missing prefab or a failed spawn costs the player
  // nothing.
  Wallet::Earn(source, amount);
  if (!PrefabCash) engine::Log("CashEffect: no cash picture to fly; the cash is booked");
  // Reference units of the panel to world units (screen pixels).
  float unit = parentCash.lossyScale().x;
  for (int i = 0; i < kPictures && PrefabCash; ++i) {
    engine::GameObject* cash = engine().Instantiate(PrefabCash, &parentCash);
    if (!cash) break;
    engine::Transform& t = cash->transform();
    t.SetPosition(originPos);
    t.SetLocalScale(localScale);
    float rx = burst_.Range(-kBurstSpread, kBurstSpread);
    float ry = burst_.Range(-kBurstSpread, kBurstSpread);
    // The offset is drawn in panel units and scaled to the world: at a lossy scale of 0.5 the
    // widest offset of 160 becomes 80.
    engine::tween::Move(t, {originPos.x - rx * unit, originPos.y - ry * unit, originPos.z},
                        kBurstSeconds);
    ListCashClone.push_back(cash->ref());
  }
  StartCoroutine(CashRewardToTarget(targetCash, totalCash, amount));
}

void CashEffect::Pay(engine::Transform* start, engine::Transform* parentCash, CashSource source,
                     float amount, TotalCash* totalCash) {
  if (instance && start && parentCash) {
    instance->CashReward(start->position(), *parentCash, *parentCash,
                         engine::Vector3::one() * kRewardScale, source, amount, totalCash);
    return;
  }
  engine::Log("cash: no cash effect to show ", amount, "; booked without pictures");
  Wallet::Earn(source, amount);
  if (totalCash) totalCash->CalculatorCash();
}

engine::Routine CashEffect::CashRewardToTarget(engine::Transform& targetCash, TotalCash* totalCash,
                                               float /*amount*/) {
  // Handles replace the references before the first wait, because the panel or the counter may be
  // destroyed while the coroutine sleeps.
  engine::Ref<engine::GameObject> target = targetCash.gameObject().ref();
  engine::Ref<TotalCash> counter =
      totalCash ? totalCash->ref<TotalCash>() : engine::Ref<TotalCash>();
  // The burst takes 0.4 s and this wait 0.5 s, so the pictures rest for 0.1 s before they fly.
  co_await engine::WaitForSeconds(kGatherDelay);
  engine::Ref<CashEffect> self = ref<CashEffect>();
  for (const engine::Ref<engine::GameObject>& clone : ListCashClone) {
    engine::GameObject* cash = clone.Get();
    engine::GameObject* to = target.Get();
    if (!cash || !to) continue;
    engine::tween::Move(cash->transform(), to->transform().position(), kFlySeconds)
        .OnComplete([self] {
          if (CashEffect* effect = self.Get()) effect->DestroyFirstClone();
        });
  }
  co_await engine::WaitForSeconds(kFlySeconds);
  if (TotalCash* shown = counter.Get()) shown->CalculatorCash();
}

// The flights of one reward start together and last equally long, so the front entry need not be
// the picture that landed. A picture already gone still gives up its entry.
void CashEffect::DestroyFirstClone() {
  if (ListCashClone.empty()) return;
  if (engine::GameObject* first = ListCashClone.front().Get()) engine().Destroy(*first);
  ListCashClone.erase(ListCashClone.begin());
}

}  // namespace game
