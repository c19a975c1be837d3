#pragma once
// Every analytics event of the game, with the common parameters (day, session,
// internet status, play time), the loading time of the run and the milestone events
// that fire once per install when a running count first reaches a listed threshold.
// Nothing is sent, and no count moves, until the analytics service is ready
// (isCanLogEvent). One per run, kept across scene loads.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "game/state/player_prefs_manager.hpp"
#include "platform/analytics.hpp"

namespace game {

class AnalyticsController : public engine::Component,
                            public engine::SharedInstance<AnalyticsController> {
 public:
  enum class UnlockType { watch_video = 0, unlock_random = 1 };

  int64_t saveTimeLoad = 0;  // engine::Clock ticks: when loading started
  bool checkEventLoading = false;
  bool isCanLogEvent = false;

  inline static const std::vector<int> listLevelCompleteCountLogCampaign = {1, 3, 5, 8, 10, 15, 20};
  inline static const std::vector<int> listAdCountLogCampaign = {1, 3, 5, 8, 10, 15, 20};
  inline static const std::vector<int> listDayCountLogCampaign = {1, 2, 3, 4, 5, 6, 7};
  inline static const std::vector<int> listSessionCountLogCampaign = {1, 2, 3, 4, 5};

  AnalyticsController();
  void Awake() override;

  // Readiness and session start.
  void InitAnalytic();
  void LogEvent();
  void LogEventLoadStart();
  void LogEventLoadEnd();
  void LoadingStart();
  void LoadingEnd(const std::string& loadingTime);
  void GeneralUserActive();
  void SetCampaignDay();
  void SetCampaignSession();
  void SetCampaignFirstOpen();
  void CampaignDay();
  void CampaignSession();
  void CampaignFirstOpen();

  // Counted milestones.
  void CampainLevelComplete();
  void CampaignCompleteLevel(int number);
  void TotalAdsView();
  void TotalInterView();
  void TotalVideoView();
  void CampaignAdTotalView(int number);
  void CampaignAdInterView(int number);
  void CampaignAdVideoView(int number);
  // True, storing count under "last_value_log" + eventName, when count is in listCount
  // and above the highest milestone sent for that name.
  static bool IsAvailableToFirstLogEventCount(const std::string& eventName, int count,
                                              std::span<const int> listCount);

  // Levels and tutorial.
  void LevelStart();
  void LevelEnd(const std::string& result);
  void TutorialBegin();
  void TutorialStep(int step);
  void TutorialComplete();

  // Economy and skins.
  void EarnVirtualCurrency(const std::string& source, const std::string& virtualCurrenyName,
                           int value);
  void SpendVitualCurrency(const std::string& itemName, const std::string& virtualCurrenyName,
                           int value);
  void SkinUnlock(UnlockType unlockType, PlayerPrefsManager::TypePlayer skinType, int id);
  void SkinUsed(const std::string& skinType, int id);

  // Settings and rating.
  void SettingSound(const std::string& value);
  void SettingMusic(const std::string& value);
  void SettingVibrate(const std::string& value);
  void RateShow(const std::string& ratePosition);
  void RateNotNow();
  void RateSubmit(int rateStar);

  // Ads: one event of an ad format, with its (name, value) parameters; a failed load also
  // carries the error and the internet status.
  using AdParams = std::vector<std::pair<std::string, std::string>>;
  void AdEvent(const std::string& eventName, const AdParams& params);
  void AdLoadFailed(const std::string& eventName, const AdParams& params,
                    const std::string& adErrorDomain, const std::string& adErrorCode,
                    const std::string& adErrorMessage, const std::string& adErrorResponse);
  void LogEvent6ParamValue(const std::string& eventName, const std::string& paramName1,
                           const std::string& paramName2, const std::string& paramName3,
                           const std::string& paramName4, const std::string& paramName5,
                           const std::string& paramName6, double paramValue,
                           const std::string& paramValue2, const std::string& paramValue3,
                           const std::string& paramValue4, const std::string& paramValue5,
                           const std::string& paramValue6);

  // The "internet_status" text: "true" or "fase".
  std::string Internet() const;
  // The "playtime" text: now minus the moment of the first session.
  std::string ConvertPlayTime() const;

  static std::string_view NameOf(UnlockType unlockType);

 private:
  // Session start runs once per run, whoever calls LogEvent again.
  bool isSessionStarted_ = false;
};

}  // namespace game
