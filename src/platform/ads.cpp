/*
 * Turns ad enums and response details into text, and carries work to the main thread through a
 * mutex-guarded queue that each RunPending call empties in one swap.
 */
#include "platform/ads.hpp"

namespace platform {

std::string_view NameOf(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "app_open";
  }
  return "unknown";
}

std::string_view NameOf(PrecisionType precision) {
  switch (precision) {
    case PrecisionType::Unknown:
      return "Unknown";
    case PrecisionType::Estimated:
      return "Estimated";
    case PrecisionType::PublisherProvided:
      return "PublisherProvided";
    case PrecisionType::Precise:
      return "Precise";
  }
  return "Unknown";
}

std::string ResponseInfo::ToString() const {
  // A missing adapter name prints as an empty string, just like a present but empty one.
  return "{ \"ResponseId\": \"" + responseId + "\", \"MediationAdapterClassName\": \"" +
         mediationAdapterClassName.value_or("") + "\" }";
}

void MainThreadExecutor::ExecuteInUpdate(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
}

void MainThreadExecutor::RunPending() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(queue_);
  }
  // The mutex is released here, so a callback may call ExecuteInUpdate without deadlock; what it
  // posts waits for the next RunPending.
  for (auto& work : due) {
    if (work) work();
  }
}

bool MainThreadExecutor::empty() {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

}  // namespace platform
