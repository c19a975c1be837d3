/*
 * Turns game moments into analytics events; the sending methods first check isCanLogEvent and
 * return quietly while it is false. InitAnalytic opens that gate and runs the session start, which
 * advances the session count and works out the day before the first events that carry them. Counts
 * and milestone marks live in stored settings, while the loading and session flags last for the
 * life of this object. Counted events go through IsAvailableToFirstLogEventCount, which records a
 * milestone at the moment it allows it, so the gate has to be tested before it is called.
 */
#include "game/shared/analytics_controller.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/shared/internet_status.hpp"
#include "game/shared/time_span.hpp"
#include "game/state/date_time.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

using platform::Analytics;
using platform::AnalyticsParameters;

// Used as an integer divisor on a tick difference, so days are whole 24-hour spans, not calendar
// days.
constexpr int64_t kTicksPerDay = engine::Clock::kTicksPerSecond * 86'400;

int64_t NowTicks() {
  return engine::Clock::Current().UtcTicks();
}

platform::AnalyticsParameter Text(std::string name, std::string value) {
  return {std::move(name), std::move(value)};
}

// "day" and "session", which most events end with.
void AddDaySession(AnalyticsParameters& params) {
  params.push_back(Text("day", std::to_string(ManagerData::Day())));
  params.push_back(Text("session", std::to_string(ManagerData::Session())));
}

void SendDaySession(const std::string& name) {
  AnalyticsParameters params;
  AddDaySession(params);
  Analytics::LogEvent(name, std::move(params));
}

// The key is built from the event prefix, as in "last_value_logcampaign_day_". Changing a prefix
// therefore starts that milestone again from 0.
std::string LastValueKey(const std::string& eventName) {
  return "last_value_log" + eventName;
}

}  // namespace

AnalyticsController::AnalyticsController() : saveTimeLoad(NowTicks()) {}

void AnalyticsController::Awake() {
  // One per run: a second one made while the first is kept goes at once.
  if (instance && instance != this) {
    engine::Log("AnalyticsController: one is kept already; the new one is removed");
    engine().Destroy(gameObject());
    return;
  }
  SetInstance(this);
  engine().DontDestroyOnLoad(gameObject());
}

// A value outside the two enumerators is reported as "watch_video". With no default case, the
// compiler can warn when a new enumerator is not handled.
std::string_view AnalyticsController::NameOf(UnlockType unlockType) {
  switch (unlockType) {
    case UnlockType::watch_video:
      return "watch_video";
    case UnlockType::unlock_random:
      return "unlock_random";
  }
  return "watch_video";
}

// ---- readiness and session start ------------------------------------------------

void AnalyticsController::InitAnalytic() {
  // The flag has to be set first, since LogEvent returns at once without it. A second call changes
  // nothing, because the session is already marked as started.
  isCanLogEvent = true;
  LogEvent();
}

// The order matters here. Session and day are stored before the events that read them back, and
// the first-open check compares the session number after the increment, so a stored 0 becomes 1
// and counts as the first session.
void AnalyticsController::LogEvent() {
  if (!isCanLogEvent || isSessionStarted_) return;
  isSessionStarted_ = true;
  LogEventLoadStart();
  ManagerData::Session(ManagerData::Session() + 1);
  DateTime start = DateTime::FromTextOrNow(ManagerData::DateTimeStart());
  // A start 36 hours ago gives 1, and one 23 hours ago gives 0.
  ManagerData::Day(static_cast<int>((NowTicks() - start.utcTicks) / kTicksPerDay));
  GeneralUserActive();
  SetCampaignDay();
  SetCampaignSession();
  SetCampaignFirstOpen();
}

void AnalyticsController::LogEventLoadStart() {
  if (!isCanLogEvent) return;
  saveTimeLoad = NowTicks();
  Analytics::LogEvent("loading_start");
}

// The flag is set after the readiness check, so a call made too early does not use up the single
// report this method makes. The time runs from the last LogEventLoadStart, which the session start
// calls.
void AnalyticsController::LogEventLoadEnd() {
  if (!isCanLogEvent || checkEventLoading) return;
  checkEventLoading = true;
  LoadingEnd(TimeSpanText(NowTicks() - saveTimeLoad));
}

// Sends the same event as LogEventLoadStart but leaves saveTimeLoad alone, so the measured loading
// time is not restarted.
void AnalyticsController::LoadingStart() {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("loading_start");
}

void AnalyticsController::LoadingEnd(const std::string& loadingTime) {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("loading_end", {Text("loading_time", loadingTime)});
}

void AnalyticsController::GeneralUserActive() {
  if (!isCanLogEvent) return;
  SendDaySession("general_user_active");
}

void AnalyticsController::SetCampaignDay() {
  if (!isCanLogEvent) return;
  // Day 0 is not listed, so the first 24 hours send no day milestone. A player who is away on day
  // 2 and returns on day 3 sends campaign_day_3 alone; day 2 is not made up later.
  if (IsAvailableToFirstLogEventCount("campaign_day_", ManagerData::Day(),
                                      listDayCountLogCampaign)) {
    CampaignDay();
  }
}

void AnalyticsController::SetCampaignSession() {
  if (!isCanLogEvent) return;
  if (IsAvailableToFirstLogEventCount("campaign_session_", ManagerData::Session(),
                                      listSessionCountLogCampaign)) {
    CampaignSession();
  }
}

// Stores the moment that ConvertPlayTime later counts from, so it belongs before the first level
// event.
void AnalyticsController::SetCampaignFirstOpen() {
  if (!isCanLogEvent || ManagerData::Session() != 1) return;
  ManagerData::DateTimeFirstSession(DateTime::Now().ToText());
  CampaignFirstOpen();
}

void AnalyticsController::CampaignDay() {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("campaign_day_" + std::to_string(ManagerData::Day()));
}

void AnalyticsController::CampaignSession() {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("campaign_session_" + std::to_string(ManagerData::Session()));
}

void AnalyticsController::CampaignFirstOpen() {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("campaign_first_open");
}

// ---- counted milestones ---------------------------------------------------------

bool AnalyticsController::IsAvailableToFirstLogEventCount(const std::string& eventName, int count,
                                                          std::span<const int> listCount) {
  // With a list of 1, 3, 5 and 3 stored, a count of 4 fails here, while 5 passes, is stored and
  // gives true; asking again with 5 gives false. An unset key reads as 0, so the lowest milestone
  // that can pass is 1.
  if (std::find(listCount.begin(), listCount.end(), count) == listCount.end()) return false;
  std::string key = LastValueKey(eventName);
  if (engine::prefs::GetInt(key, 0) >= count) return false;
  engine::prefs::SetInt(key, count);
  return true;
}

// The count moves after the readiness check, so levels finished before that are not counted. The
// updated count is both the milestone tested and the number in the event name, for example
// campaign_complete_level_5.
void AnalyticsController::CampainLevelComplete() {
  if (!isCanLogEvent) return;
  ManagerData::TotalLevelComplete(ManagerData::TotalLevelComplete() + 1);
  int count = ManagerData::TotalLevelComplete();
  if (IsAvailableToFirstLogEventCount("campaign_complete_level_", count,
                                      listLevelCompleteCountLogCampaign)) {
    CampaignCompleteLevel(count);
  }
}

void AnalyticsController::CampaignCompleteLevel(int number) {
  if (!isCanLogEvent) return;
  SendDaySession("campaign_complete_level_" + std::to_string(number));
}

// This counter is separate from those of TotalInterView and TotalVideoView: none of the three
// moves another, so an ad counted both in the total and by kind takes two calls. They share a
// threshold list but keep separate marks.
void AnalyticsController::TotalAdsView() {
  if (!isCanLogEvent) return;
  ManagerData::TotalAdsView(ManagerData::TotalAdsView() + 1);
  int count = ManagerData::TotalAdsView();
  if (IsAvailableToFirstLogEventCount("campaign_ad_total_view_", count, listAdCountLogCampaign)) {
    CampaignAdTotalView(count);
  }
}

void AnalyticsController::TotalInterView() {
  if (!isCanLogEvent) return;
  ManagerData::TotalInterView(ManagerData::TotalInterView() + 1);
  int count = ManagerData::TotalInterView();
  if (IsAvailableToFirstLogEventCount("campaign_ad_inter_view_", count, listAdCountLogCampaign)) {
    CampaignAdInterView(count);
  }
}

void AnalyticsController::TotalVideoView() {
  if (!isCanLogEvent) return;
  ManagerData::TotalVideoView(ManagerData::TotalVideoView() + 1);
  int count = ManagerData::TotalVideoView();
  if (IsAvailableToFirstLogEventCount("campaign_ad_video_view_", count, listAdCountLogCampaign)) {
    CampaignAdVideoView(count);
  }
}

void AnalyticsController::CampaignAdTotalView(int number) {
  if (!isCanLogEvent) return;
  SendDaySession("campaign_ad_total_view_" + std::to_string(number));
}

void AnalyticsController::CampaignAdInterView(int number) {
  if (!isCanLogEvent) return;
  SendDaySession("campaign_ad_inter_view_" + std::to_string(number));
}

void AnalyticsController::CampaignAdVideoView(int number) {
  if (!isCanLogEvent) return;
  SendDaySession("campaign_ad_video_view_" + std::to_string(number));
}

// ---- levels and tutorial --------------------------------------------------------

namespace {

// "day", "session", "internet_status", "playtime", "level_name".
AnalyticsParameters LevelParams(const AnalyticsController& analytics) {
  // The level is read from the stored settings at the time of the call, so level_end has to be
  // logged before the stored level is moved on, or it names the next one.
  AnalyticsParameters params;
  AddDaySession(params);
  params.push_back(Text("internet_status", analytics.Internet()));
  params.push_back(Text("playtime", analytics.ConvertPlayTime()));
  params.push_back(Text("level_name", "Level " + std::to_string(ManagerData::Level())));
  return params;
}

}  // namespace

void AnalyticsController::LevelStart() {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("level_start", LevelParams(*this));
}

void AnalyticsController::LevelEnd(const std::string& result) {
  if (!isCanLogEvent) return;
  AnalyticsParameters params = LevelParams(*this);
  params.push_back(Text("result", result));
  Analytics::LogEvent("level_end", std::move(params));
}

void AnalyticsController::TutorialBegin() {
  if (!isCanLogEvent) return;
  Analytics::LogEvent(Analytics::kEventTutorialBegin);
}

// The step becomes part of the event name, so different steps are separate events: step 2 sends
// tutorial_step_2.
void AnalyticsController::TutorialStep(int step) {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("tutorial_step_" + std::to_string(step));
}

void AnalyticsController::TutorialComplete() {
  if (!isCanLogEvent) return;
  Analytics::LogEvent(Analytics::kEventTutorialComplete);
}

// ---- economy and skins ----------------------------------------------------------

void AnalyticsController::EarnVirtualCurrency(const std::string& source,
                                              const std::string& virtualCurrenyName, int value) {
  if (!isCanLogEvent) return;
  AnalyticsParameters params{Text("source", source),
                             Text("virtual_currency_name", virtualCurrenyName),
                             Text("value", std::to_string(value))};
  AddDaySession(params);
  Analytics::LogEvent("earn_virtual_currency", std::move(params));
}

void AnalyticsController::SpendVitualCurrency(const std::string& itemName,
                                              const std::string& virtualCurrenyName, int value) {
  if (!isCanLogEvent) return;
  AnalyticsParameters params{Text("item_name", itemName),
                             Text("virtual_currency_name", virtualCurrenyName),
                             Text("value", std::to_string(value))};
  AddDaySession(params);
  Analytics::LogEvent("spend_virtual_currency", std::move(params));
}

void AnalyticsController::SkinUnlock(UnlockType unlockType, PlayerPrefsManager::TypePlayer skinType,
                                     int id) {
  if (!isCanLogEvent) return;
  // The game:: prefix is needed because the member NameOf for UnlockType hides the one outside the
  // class. The id joins the kind and the number: a kind named "Common" with id 3 would give
  // "Common_3".
  std::string skinId = std::string(game::NameOf(skinType)) + "_" + std::to_string(id);
  Analytics::LogEvent("skin_unlock", {Text("unlock_type", std::string(NameOf(unlockType))),
                                      Text("skin_id", std::move(skinId))});
}

// Takes the kind as ready text; it has to match what game::NameOf gives for skin_id to agree with
// skin_unlock.
void AnalyticsController::SkinUsed(const std::string& skinType, int id) {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("skin_used", {Text("skin_id", skinType + "_" + std::to_string(id))});
}

// ---- settings and rating --------------------------------------------------------

void AnalyticsController::SettingSound(const std::string& value) {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("setting_sound", {Text("value", value)});
}

void AnalyticsController::SettingMusic(const std::string& value) {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("setting_music", {Text("value", value)});
}

void AnalyticsController::SettingVibrate(const std::string& value) {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("setting_vibrate", {Text("value", value)});
}

void AnalyticsController::RateShow(const std::string& ratePosition) {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("rate_show", {Text("rate_position", ratePosition)});
}

void AnalyticsController::RateNotNow() {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("rate_notNow");
}

void AnalyticsController::RateSubmit(int rateStar) {
  if (!isCanLogEvent) return;
  Analytics::LogEvent("rate_submit", {Text("rate_star", std::to_string(rateStar))});
}

// ---- ads ------------------------------------------------------------------------

namespace {

// The four error details and the internet status, after what comes first.
AnalyticsParameters WithError(AnalyticsParameters params, const std::string& domain,
                              const std::string& code, const std::string& message,
                              const std::string& response, std::string internet) {
  // The list is taken by value and extended in place; callers pass a temporary, so no second copy
  // is made.
  params.push_back(Text("ad_error_domain", domain));
  params.push_back(Text("ad_error_code", code));
  params.push_back(Text("ad_error_message", message));
  params.push_back(Text("ad_error_response", response));
  params.push_back(Text("internet_status", std::move(internet)));
  return params;
}

AnalyticsParameters TextsOf(const AnalyticsController::AdParams& params) {
  AnalyticsParameters texts;
  for (const auto& [name, value] : params)
    texts.push_back(Text(name, value));
  return texts;
}

}  // namespace

// The caller supplies both the event name and its parameters; day and session are not added here.
void AnalyticsController::AdEvent(const std::string& eventName, const AdParams& params) {
  if (!isCanLogEvent) return;
  Analytics::LogEvent(eventName, TextsOf(params));
}

void AnalyticsController::AdLoadFailed(const std::string& eventName, const AdParams& params,
                                       const std::string& adErrorDomain,
                                       const std::string& adErrorCode,
                                       const std::string& adErrorMessage,
                                       const std::string& adErrorResponse) {
  if (!isCanLogEvent) return;
  Analytics::LogEvent(eventName, WithError(TextsOf(params), adErrorDomain, adErrorCode,
                                           adErrorMessage, adErrorResponse, Internet()));
}

void AnalyticsController::LogEvent6ParamValue(
    const std::string& eventName, const std::string& paramName1, const std::string& paramName2,
    const std::string& paramName3, const std::string& paramName4, const std::string& paramName5,
    const std::string& paramName6, double paramValue, const std::string& paramValue2,
    const std::string& paramValue3, const std::string& paramValue4, const std::string& paramValue5,
    const std::string& paramValue6) {
  // The first parameter is sent as a number and the other five as text. Names and values pair by
  // position: paramValue goes with paramName1, paramValue2 with paramName2.
  if (!isCanLogEvent) return;
  Analytics::LogEvent(eventName, {{paramName1, paramValue},
                                  Text(paramName2, paramValue2),
                                  Text(paramName3, paramValue3),
                                  Text(paramName4, paramValue4),
                                  Text(paramName5, paramValue5),
                                  Text(paramName6, paramValue6)});
}

// ---- common parameters ----------------------------------------------------------

std::string AnalyticsController::Internet() const {
  return InternetStatus::CheckInternetConnection() ? "true" : "fase";
}

// Clock time since the first session, so hours with the game closed count too. The starting moment
// is written by SetCampaignFirstOpen in session 1.
std::string AnalyticsController::ConvertPlayTime() const {
  DateTime first = DateTime::FromTextOrNow(ManagerData::DateTimeFirstSession());
  return TimeSpanText(NowTicks() - first.utcTicks);
}

}  // namespace game
