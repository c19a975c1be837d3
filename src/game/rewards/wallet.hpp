#pragma once
// The one owner of the stored cash: every payment in or out books "TotalCash" here first,
// then sends the analytics event of its path, when that path has one.
namespace game {

// Where earned cash comes from.
enum class CashSource {
  LevelComplete,  // the panel's plain reward and the taken skin: an earning event
  SpinWheel,      // the wheel beside the plain reward: no event
  LoseIt,         // declining the earned skin: no event
  ShopVideo,      // the shop's cash for a video: an earning event
};

// Where spent cash goes.
enum class CashPlace {
  ShopRandomUnlock,  // the shop's random unlock for cash: a spending event
};

class Wallet {
 public:
  static void Earn(CashSource source, float amount);
  // Charges the full amount even when it is more than held: the stored total then goes
  // below 0, which reads as 0, and the event carries the full amount.
  static void Spend(CashPlace place, float amount);
};

}  // namespace game
