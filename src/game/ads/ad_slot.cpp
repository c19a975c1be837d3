/*
 * Describes each ad format as one constant row of data: where its ad unit id is found, how its ad
 * is created, which analytics names it logs and which rules it follows. Code that handles ads can
 * then read a row instead of branching on the format. Rows are looked up by the format's numeric
 * value, so their order matters and is checked while compiling.
 */
#include "game/ads/ad_slot.hpp"

#include "game/shared/analytics_controller.hpp"

namespace game {
namespace {

using platform::AdFormat;

// Fixes the banner's size and position here, so that it can be called with the same two arguments
// as the other create functions in the table.
std::unique_ptr<platform::Ad> CreateBanner(platform::AdService& service, const std::string& id) {
  return service.CreateBanner(id, platform::AdSize::AnchoredAdaptiveFullWidth,
                              platform::AdPosition::Bottom);
}

std::unique_ptr<platform::Ad> CreateInterstitial(platform::AdService& service,
                                                 const std::string& id) {
  return service.CreateInterstitial(id);
}

std::unique_ptr<platform::Ad> CreateRewarded(platform::AdService& service, const std::string& id) {
  return service.CreateRewarded(id);
}

// Fields a row doesn't name keep the defaults of their struct, so changing a default there changes
// these rows too. The app-open row has a null create function; check for that before calling
// through it.
constexpr std::array<AdFormatRow, platform::kAdFormatCount> kRows = {{
    {AdFormat::Banner,
     &AdUnitIds::banner,
     CreateBanner,
     {.loaded = "ad_banner_load_success",
      .failed = "ad_banner_load_failed",
      .shown = "ad_banner_show"},
     {.fullScreen = false,
      .droppedByRemoveAds = true,
      .resetsInterGapOnClose = true,
      .shownAt = AdShownAt::Opening}},
    {AdFormat::Interstitial,
     &AdUnitIds::interstitial,
     CreateInterstitial,
     {.load = "ad_inter_load",
      .loaded = "ad_inter_load_success",
      .failed = "ad_inter_load_failed",
      .shown = "ad_inter_show",
      .placementParam = "ad_inter_position"},
     {.droppedByRemoveAds = true,
      .actionOnLoadFail = true,
      .reloadOnlyWhenSpent = true,
      .actionBeforeBanner = true,
      .actionWhenUnseen = true,
      .countView = &AnalyticsController::TotalInterView}},
    {AdFormat::Rewarded,
     &AdUnitIds::rewarded,
     CreateRewarded,
     {.loaded = "ad_video_load_success",
      .failed = "ad_video_load_failed",
      .shown = "ad_video_show",
      .reward = "ad_video_reward",
      .placementParam = "ad_video_position",
      .rewardTypeParam = "ad_video_rewardType"},
     {.skippedWithAdsRemoved = false,
      .retryOnceOnFail = true,
      .resetsInterGapOnClose = true,
      .shownAt = AdShownAt::Show,
      .countView = &AnalyticsController::TotalVideoView}},
    {AdFormat::AppOpen,
     &AdUnitIds::appOpen,
     nullptr,
     {.load = "ad_open_load",
      .loaded = "ad_open_load_success",
      .failed = "ad_open_load_failed",
      .shown = "ad_open_show",
      .placementParam = "ad_open_position"},
     {.loadLoggedOnAnswer = true, .resetsInterGapOnClose = true, .bannerBackWhenUnseen = false}},
}};

// Compares each row's format with its index. Swapping the banner and interstitial rows, for
// example, makes it return false at the first of them, and the build stops at the assertion below.
constexpr bool InFormatOrder() {
  for (size_t i = 0; i < kRows.size(); ++i) {
    if (static_cast<size_t>(kRows[i].format) != i) return false;
  }
  return true;
}

static_assert(InFormatOrder(), "a format's row sits at the format's index");

}  // namespace

// The reference is to a constant with static storage, so callers may keep it or pointers to its
// rows for the whole run.
const std::array<AdFormatRow, platform::kAdFormatCount>& AdFormatRows() {
  return kRows;
}

}  // namespace game
