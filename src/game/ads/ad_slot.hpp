#pragma once
// One row per ad format: its unit, how its ad object is made, its analytics names and the
// rules it follows around loading, showing and closing; and the slot that holds the
// format's ad while the game runs.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads.hpp"

namespace game {

class AnalyticsController;

// The ad unit identifiers; the defaults serve the local ad service.
struct AdUnitIds {
  std::string banner = "local-banner";
  std::string interstitial = "local-interstitial";
  std::string rewarded = "local-rewarded";
  std::string appOpen = "local-app-open";
};

// A format's analytics event names; an empty name logs nothing.
struct AdAnalyticsNames {
  std::string_view load{}, loaded{}, failed{}, shown{}, reward{};
  std::string_view placementParam{};   // carries the placement; none for a format without one
  std::string_view rewardTypeParam{};  // carries the reward type with `reward`
};

// When a format's `shown` event is logged.
enum class AdShownAt { Opening, Show, Close };

struct AdRules {
  bool fullScreen = true;  // hides the banner while up and reports its own show and close
  bool skippedWithAdsRemoved = true;   // not loaded once ads are removed
  bool droppedByRemoveAds = false;     // destroyed when ads are removed
  bool loadLoggedOnAnswer = false;     // `load` is logged with the answer, not with the request
  bool retryOnceOnFail = false;        // a failed load is asked again once until the next show
  bool actionOnLoadFail = false;       // a failed load runs the pending follow-up
  bool reloadOnlyWhenSpent = false;    // on close, loads again only without a loaded ad
  bool actionBeforeBanner = false;     // on close, the follow-up runs before the banner returns
  bool resetsInterGapOnClose = false;  // the interstitial gap counts from this close
  bool actionWhenUnseen = false;       // an ad that fails to show still runs the follow-up
  bool bannerBackWhenUnseen = true;    // an ad that fails to show brings the banner back
  AdShownAt shownAt = AdShownAt::Close;
  void (AnalyticsController::*countView)() = nullptr;  // the format's own view counter
};

// Makes the format's ad object; null for a format whose ad arrives with the load's answer.
using AdCreate = std::unique_ptr<platform::Ad> (*)(platform::AdService&, const std::string&);

struct AdFormatRow {
  platform::AdFormat format;
  std::string AdUnitIds::*unitId;
  AdCreate create;
  AdAnalyticsNames names;
  AdRules rules;
};

// The rows, in the order of platform::AdFormat.
const std::array<AdFormatRow, platform::kAdFormatCount>& AdFormatRows();

struct AdSlot {
  const AdFormatRow* row = nullptr;
  std::string unitId;
  std::unique_ptr<platform::Ad> ad;
  std::string placement;
  std::function<void()> action;  // the follow-up when the ad is over
  bool retriedAfterFail = false;
};

}  // namespace game
