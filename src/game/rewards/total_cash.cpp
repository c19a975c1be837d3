/*
 * Writes the stored cash total into the counter's text, if one is set.
 */
#include "game/rewards/total_cash.hpp"

#include "engine/ui/text.hpp"
#include "game/rewards/number_text.hpp"
#include "game/state/manager_data.hpp"

namespace game {

void TotalCash::CalculatorCash() {
  if (textCash) textCash->text = NumberText(ManagerData::TotalCash());
}

}  // namespace game
