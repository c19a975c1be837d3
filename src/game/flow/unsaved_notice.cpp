/*
 * Compares the notice with the save state and calls SetActive only on a change.
 */
#include "game/flow/unsaved_notice.hpp"

#include "game/state/manager_data.hpp"

namespace game {

void UnsavedNotice::Show() {
  if (!notice) return;
  const bool shown = !ManagerData::SavesProgress();
  if (notice->activeSelf() != shown) notice->SetActive(shown);
}

}  // namespace game
