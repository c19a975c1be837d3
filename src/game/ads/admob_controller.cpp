/*
 * Takes each ad format along one path: Request makes the ad or asks for it, Subscribe wires its
 * notifications, Present shows it, and the On... handlers log the outcome, run the follow-up and
 * ask for the next ad. The rules in the slot's row decide where formats differ, so the handlers
 * hold no format names. Notifications pass through OnMain and run later in the service's update,
 * which lets callers finish setting up a slot after Present. InitAds must come first, since it
 * fills the unit ids that Request reads. Slots, the interstitial gap and isShowingAd are the state
 * shared between these steps.
 */
#include "game/ads/admob_controller.hpp"

#include <exception>

#include "engine/core/clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/trace.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/shared/popup_effect.hpp"
#include "game/state/manager_data.hpp"
#include "platform/attribution.hpp"

namespace game {
namespace {

constexpr const char* kMainMenu = "Main Menu";
constexpr const char* kAdsNotReady = "ADS NOT READY";

int64_t Now() {
  return engine::Clock::Current().UtcTicks();
}

platform::AdService* Service() {
  return platform::Ads::service();
}

AnalyticsController* Analytics() {
  return AnalyticsController::instance;
}

// One "ad" trace event: what happened to which format, at which placement.
void TraceAd(std::string_view what, platform::AdFormat format, const std::string& placement) {
  engine::Trace::Emit(
      "ad", engine::json::Value::Object(
                {{"what", what}, {"format", platform::NameOf(format)}, {"placement", placement}}));
}

// Empties the stored callback before calling it. A callback that asks for another ad can then
// store a new action in the same slot without having it erased, and the old one cannot run twice.
void RunOnce(std::function<void()>& action) {
  auto run = std::move(action);
  action = nullptr;
  if (run) run();
}

struct ErrorDetails {
  std::string domain, code, message, response;
};

ErrorDetails DetailsOf(const platform::LoadAdError& error) {
  return {error.domain, std::to_string(error.code), "Error Message: " + error.message,
          error.response.ToString()};
}

}  // namespace

// The gap clock starts at construction, so an interstitial is not due immediately. Slot i gets row
// i, which matches the index Slot() computes from the format.
AdmobController::AdmobController() : timeIntervalInter(Now()) {
  for (size_t i = 0; i < slots_.size(); ++i)
    slots_[i].row = &AdFormatRows()[i];
}

void AdmobController::Awake() {
  SetInstance(this);
  engine().DontDestroyOnLoad(gameObject());
  // OnMain drops work while this is unset, so it has to exist before Start begins initialization.
  self_ = std::make_shared<AdmobController*>(this);
  platform::Attribution::provider().StartAdRevenue();
  if (ManagerData::RemoveAds() == 1) _isRemoveAds = true;
  isShowingAd = false;
}

void AdmobController::Start() {
  InitAds();
}

// Unscaled time keeps the service's clock independent of the game's time scale.
void AdmobController::Update() {
  if (auto* service = Service()) service->OnFrame(time().unscaledTime);
}

// Only a return to the screen counts as coming back to the app: a focus change shows
// nothing and leaves isShowingAd for the resume that ends the app's own ad.
void AdmobController::OnApplicationPause(bool paused) {
  if (!paused && engine().pauseKind() == engine::Engine::PauseKind::Background) {
    ShowAdIfAvailable();
  }
}

// Queued work holds a weak reference to self_, so the check happens when the work runs, before it
// touches the controller or one of its slots. Without a service the work is dropped.
void AdmobController::OnMain(std::function<void()> work) {
  auto* service = Service();
  if (!service) return;
  std::weak_ptr<AdmobController*> alive = self_;
  service->executor().ExecuteInUpdate([alive, work = std::move(work)] {
    if (alive.lock()) work();
  });
}

// Copies the ids into the slots before initializing, because the banner request in OnInitialized
// already needs one. Changing unitIds later has no effect until this runs again.
void AdmobController::InitAds() {
  for (AdSlot& slot : slots_)
    slot.unitId = unitIds.*slot.row->unitId;
  if (auto* service = Service()) {
    service->Initialize([this] { OnMain([this] { OnInitialized(); }); });
  }
}

void AdmobController::OnInitialized() {
  timeIntervalInter = Now();
  // Keeps the configured gap, since ShowRewardAd replaces the stored one and ShowInterstitialAd
  // puts this value back.
  timeInter = ManagerData::timeIntervalInter();
  RequestBannerAdAdaptive();
  HideBannerAdAdaptive();
}

// A latch: once the level has been reached the flag stays set, and a lower level does not clear it
// here.
void AdmobController::CheckInterStartShow() {
  if (ManagerData::Level() >= ManagerData::levelStartShowInter()) checkInterStartShow = true;
}

void AdmobController::LoadFirstTimeInGamePlay() {
  if (isLoadedFirstTimeInGamepLay) return;
  isLoadedFirstTimeInGamepLay = true;
  // Placements are set before the requests because the load events carry them.
  adInterPosition = kMainMenu;
  adVideoPosition = kMainMenu;
  adOpenPosition = kMainMenu;
  RequestInterstitialAd();
  RequestRewardAd();
  LoadAd();
  ShowBannerAdAdaptive();
}

// The elapsed time must exceed the gap, not just equal it. With a gap of 30 seconds and a last
// mark at second 100, the answer is still false at exactly 130 and true one tick later.
bool AdmobController::IsInterGapAvailable() const {
  double gap = ManagerData::timeIntervalInter();
  auto gapTicks = static_cast<int64_t>(gap * engine::Clock::kTicksPerSecond);
  return timeIntervalInter + gapTicks < Now();
}

void AdmobController::ActionInter(std::function<void()> DoActionInter,
                                  const std::string& _adInterPosition) {
  // Stored before the show attempt, since both the refusal and the close take the follow-up from
  // the slot. A follow-up still pending there is replaced.
  actionInter = std::move(DoActionInter);
  adInterPosition = _adInterPosition;
  ShowInterstitialAd();
}

void AdmobController::ShowInterstitialAd() {
  // Any one of these conditions refuses the ad, but the follow-up still runs so the game moves on.
  if (!IsInterGapAvailable() || _isRemoveAds || !checkInterStartShow) {
    TraceAd("refused", platform::AdFormat::Interstitial, adInterPosition);
    RunOnce(actionInter);
    return;
  }
  if (adInterstitial && adInterstitial->IsLoaded()) {
    // The gap restarts at the show, and the normal length comes back after a rewarded ad changed
    // it. If the normal gap is 30 and the rewarded one 60, the first interstitial after a reward
    // waits for 60 and the following ones for 30.
    timeIntervalInter = Now();
    ManagerData::timeIntervalInter(timeInter);
    Present(Slot(platform::AdFormat::Interstitial));
    return;
  }
  TraceAd("not_loaded", platform::AdFormat::Interstitial, adInterPosition);
  // The follow-up runs and is cleared before the request, so a failed load cannot run it a second
  // time. The ad requested here serves a later call.
  RunOnce(actionInter);
  RequestInterstitialAd();
}

void AdmobController::ShowRewardAd(std::function<void()> _adReward,
                                   engine::ui::RectTransform* parent,
                                   const std::string& _adVideoPostion,
                                   const std::string& _adVideoRewardType) {
  AdSlot& slot = Slot(platform::AdFormat::Rewarded);
  if (adReward && adReward->IsLoaded()) {
    slot.placement = _adVideoPostion;
    // The action and reward type can be set after the show because the close and reward handlers
    // run through OnMain, not inside this call.
    Present(slot);
    ManagerData::timeIntervalInter(ManagerData::timeIntervalVideoInter());
    // Clearing the flag allows one new retry for the next load of this format.
    slot.retriedAfterFail = false;
    actionReward = std::move(_adReward);
    adRewardType = _adVideoRewardType;
    Log(slot, slot.row->names.shown);
    return;
  }
  TraceAd("refused", platform::AdFormat::Rewarded, _adVideoPostion);
  if (parent && PopupEffect::instance) PopupEffect::instance->ShowPopup(*parent, kAdsNotReady);
  Request(slot);
}

// The flag makes Request refuse formats whose row skips loading with ads removed. Ads already held
// are destroyed just for rows marked droppedByRemoveAds; the others stay in their slots.
void AdmobController::RemoveAds() {
  ManagerData::RemoveAds(1);
  _isRemoveAds = true;
  for (AdSlot& slot : slots_) {
    if (!slot.row->rules.droppedByRemoveAds) continue;
    if (slot.ad) slot.ad->Destroy();
    slot.ad.reset();
  }
}

void AdmobController::CheckremoveAds() {
  if (ManagerData::RemoveAds() == 1) _isRemoveAds = true;
}

void AdmobController::LoadBanner() {
  RequestBannerAdAdaptive();
  HideBannerAdAdaptive();
}

void AdmobController::ShowBannerAdAdaptive() {
  if (adBannerAdaptive) adBannerAdaptive->Show();
}

void AdmobController::HideBannerAdAdaptive() {
  if (adBannerAdaptive) adBannerAdaptive->Hide();
}

// The entry points of each format.

void AdmobController::RequestBannerAdAdaptive() {
  Request(Slot(platform::AdFormat::Banner));
}

void AdmobController::RequestInterstitialAd() {
  Request(Slot(platform::AdFormat::Interstitial));
}

void AdmobController::RequestRewardAd() {
  Request(Slot(platform::AdFormat::Rewarded));
}

void AdmobController::LoadAd() {
  Request(Slot(platform::AdFormat::AppOpen));
}

void AdmobController::ShowAdIfAvailable() {
  if (!AdOpen) return;
  // A full-screen ad still up ends with a resume of its own, which this one must not take.
  if (auto* service = Service(); service && service->fullScreenShowing()) return;
  // Present raised this flag, so the resume that follows an ad is used up here instead of opening
  // another ad. After an interstitial, the first return clears the flag and shows nothing, and the
  // next return may show the app-open ad.
  if (isShowingAd) {
    isShowingAd = false;
    return;
  }
  AdSlot& slot = Slot(platform::AdFormat::AppOpen);
  // An ad that arrived with the load's answer has no handlers yet, so they are attached before it
  // is shown. Handlers are assigned, not added, so subscribing again does not double them.
  Subscribe(slot);
  Present(slot);
}

// The generic path.

void AdmobController::Log(const AdSlot& slot, std::string_view name) const {
  AnalyticsController* a = Analytics();
  if (!a || name.empty()) return;
  AnalyticsController::AdParams params;
  const AdAnalyticsNames& names = slot.row->names;
  if (!names.placementParam.empty()) params.emplace_back(names.placementParam, slot.placement);
  // The reward type goes with the reward event alone, as it belongs to the last rewarded show and
  // means nothing for a load.
  if (name == names.reward && !names.rewardTypeParam.empty()) {
    params.emplace_back(names.rewardTypeParam, adRewardType);
  }
  a->AdEvent(std::string(name), params);
}

// Replaces whatever the slot holds, so a slot has at most one ad. With no service, or for a format
// skipped once ads are removed, it returns early and leaves the slot as it was.
void AdmobController::Request(AdSlot& slot) {
  const AdFormatRow& row = *slot.row;
  auto* service = Service();
  if ((row.rules.skippedWithAdsRemoved && _isRemoveAds) || !service) return;
  if (!row.rules.loadLoggedOnAnswer) Log(slot, row.names.load);
  TraceAd("request", row.format, slot.placement);
  if (slot.ad) slot.ad->Destroy();
  slot.ad.reset();
  if (!row.create) {
    service->LoadAppOpen(
        slot.unitId, platform::ScreenOrientation::Portrait, AdRequestBuild(),
        [this, &slot](std::unique_ptr<platform::AppOpenAd> ad,
                      std::optional<platform::LoadAdError> error) {
          // std::function needs a copyable callable and unique_ptr can only be moved, so the ad
          // travels to the main thread inside a shared holder.
          auto held = std::make_shared<std::unique_ptr<platform::Ad>>(std::move(ad));
          OnMain([this, &slot, held, error] { OnAnswer(slot, std::move(*held), error); });
        });
    return;
  }
  slot.ad = row.create(*service, slot.unitId);
  // Handlers go on before the load starts, so an answer given during LoadAd itself is not missed.
  Subscribe(slot);
  slot.ad->LoadAd(AdRequestBuild());
}

// Only the notifications the format's row uses are subscribed: the service fires more.
void AdmobController::Subscribe(AdSlot& slot) {
  const AdFormatRow& row = *slot.row;
  platform::AdEvents& e = slot.ad->events();
  // Formats with their own ad object report load and close through its events. The others get the
  // load result from the request's callback and need the dismissal event alone.
  if (row.create) {
    e.OnAdLoaded = [this, &slot] { OnMain([this, &slot] { OnLoaded(slot); }); };
    e.OnAdFailedToLoad = [this, &slot](const platform::LoadAdError& error) {
      OnMain([this, &slot, error] { OnFailed(slot, error); });
    };
    e.OnAdClosed = [this, &slot] { OnMain([this, &slot] { OnClosed(slot); }); };
  } else {
    e.OnAdDidDismissFullScreenContent = [this, &slot] {
      OnMain([this, &slot] { OnClosed(slot); });
    };
  }
  if (row.rules.shownAt == AdShownAt::Opening) {
    e.OnAdOpening = [this, &slot] { OnMain([this, &slot] { OnOpening(slot); }); };
  }
  if (!row.names.reward.empty()) {
    e.OnUserEarnedReward = [this, &slot](const platform::Reward&) {
      OnMain([this, &slot] { OnReward(slot); });
    };
  }
  if (row.rules.fullScreen) {
    e.OnAdFailedToPresentFullScreenContent = [this, &slot] {
      OnMain([this, &slot] { OnFailedToPresent(slot); });
    };
  }
  e.OnPaidEvent = [this, &slot](const platform::AdValue& value) {
    // The value is copied into the queued work, while the ad is looked up when that work runs. The
    // slot may be empty by then, and HandlePaid accepts null.
    OnMain([this, &slot, value] { HandlePaid(slot.unitId, slot.ad.get(), value); });
  };
}

// Needs a non-null ad in the slot; callers check first. The flag goes up before Show so that it is
// already set when the ad's own resume arrives.
void AdmobController::Present(AdSlot& slot) {
  HideBannerAdAdaptive();
  isShowingAd = true;
  TraceAd("show", slot.row->format, slot.placement);
  slot.ad->Show();
}

// The answer of a format loaded without an ad object of its own.
void AdmobController::OnAnswer(AdSlot& slot, std::unique_ptr<platform::Ad> ad,
                               const std::optional<platform::LoadAdError>& error) {
  Log(slot, slot.row->names.load);
  // An answer with neither ad nor error also counts as a failure and is reported with a default
  // error.
  if (error || !ad) {
    OnFailed(slot, error.value_or(platform::LoadAdError{}));
    return;
  }
  OnLoaded(slot);
  slot.ad = std::move(ad);
}

void AdmobController::OnLoaded(AdSlot& slot) {
  TraceAd("loaded", slot.row->format, slot.placement);
  Log(slot, slot.row->names.loaded);
}

void AdmobController::OnFailed(AdSlot& slot, const platform::LoadAdError& error) {
  const AdRules& rules = slot.row->rules;
  TraceAd("failed", slot.row->format, slot.placement);
  // The first failure asks again and carries on to the logging below. A further failure before the
  // flag is cleared leaves just the trace.
  if (rules.retryOnceOnFail) {
    if (slot.retriedAfterFail) return;
    Request(slot);
    slot.retriedAfterFail = true;
  }
  const std::string failed(slot.row->names.failed);
  if (AnalyticsController* a = Analytics(); a && !failed.empty()) {
    AnalyticsController::AdParams params;
    if (!slot.row->names.placementParam.empty()) {
      params.emplace_back(slot.row->names.placementParam, slot.placement);
    }
    ErrorDetails d = DetailsOf(error);
    a->AdLoadFailed(failed, params, d.domain, d.code, d.message, d.response);
  }
  // A pending follow-up still runs: dropping it would leave the player without the panel
  // or scene it leads to.
  if (rules.actionOnLoadFail) RunOnce(slot.action);
}

void AdmobController::OnOpening(AdSlot& slot) {
  if (AnalyticsController* a = Analytics()) {
    Log(slot, slot.row->names.shown);
    a->TotalAdsView();
  }
}

// Only records the event; the reward action stays in the slot until OnClosed runs it.
void AdmobController::OnReward(AdSlot& slot) {
  TraceAd("reward", slot.row->format, slot.placement);
  Log(slot, slot.row->names.reward);
}

void AdmobController::OnClosed(AdSlot& slot) {
  const AdRules& rules = slot.row->rules;
  if (rules.fullScreen) TraceAd("closed", slot.row->format, slot.placement);
  if (!slot.row->create) slot.ad.reset();  // spent: the next one comes with a new answer
  // A row without reloadOnlyWhenSpent reloads on every close. With the rule, an ad that is still
  // loaded is kept. The request precedes the follow-up, so loading is already under way when that
  // runs.
  if (!rules.reloadOnlyWhenSpent || !slot.ad || !slot.ad->IsLoaded()) Request(slot);
  if (rules.fullScreen) {
    // Whichever runs last decides the banner's state if the follow-up also shows or hides it.
    if (rules.actionBeforeBanner) {
      RunOnce(slot.action);
      ShowBannerAdAdaptive();
    } else {
      ShowBannerAdAdaptive();
      RunOnce(slot.action);
    }
  }
  if (rules.resetsInterGapOnClose) timeIntervalInter = Now();
  // Formats that are not full screen stop here, so their close does not count as a view.
  if (!rules.fullScreen) return;
  if (AnalyticsController* a = Analytics()) {
    if (rules.shownAt == AdShownAt::Close) Log(slot, slot.row->names.shown);
    if (rules.countView) (a->*rules.countView)();
    a->TotalAdsView();
  }
}

// The ad never reached the screen: the follow-up runs as if it had been refused, or is
// dropped when nothing watched means nothing paid.
void AdmobController::OnFailedToPresent(AdSlot& slot) {
  const AdRules& rules = slot.row->rules;
  TraceAd("show_failed", slot.row->format, slot.placement);
  isShowingAd = false;  // nothing showed: no resume of its own follows
  // The action leaves the slot before the reload, so a failure of that load cannot run it. It is
  // dropped when the row does not set actionWhenUnseen.
  auto action = std::move(slot.action);
  slot.action = nullptr;
  if (!slot.row->create) slot.ad.reset();
  Request(slot);
  if (rules.actionWhenUnseen && action) action();
  if (rules.bannerBackWhenUnseen) ShowBannerAdAdaptive();
}

// Paid impressions.

float AdmobController::ValueOf(const platform::AdValue& value) {
  return static_cast<float>(value.valueMicros) / 1000000.0f;
}

void AdmobController::HandlePaid(const std::string& unitId, const platform::Ad* ad,
                                 const platform::AdValue& value) {
  unitid = unitId;
  // A standard exception while reporting is logged and goes no further, so it cannot break the
  // frame that runs this work.
  try {
    std::optional<std::string> adapter;
    if (ad) adapter = ad->GetResponseInfo().mediationAdapterClassName;
    adnetwork = adapter.value_or("admob");
    float amount = ValueOf(value);
    engine::Trace::Emit(
        "ad", engine::json::Value::Object(
                  {{"what", "paid"},
                   {"format", platform::NameOf(ad ? ad->format() : platform::AdFormat::Banner)},
                   {"unit", unitid},
                   {"micros", value.valueMicros}}));
    if (auto* a = Analytics()) {
      a->LogEvent6ParamValue("paid_ad_impressions", "value", "valuemicros", "precision", "currency",
                             "adunitid", "network", amount, std::to_string(value.valueMicros),
                             std::string(platform::NameOf(value.precision)), value.currencyCode,
                             unitid, adnetwork);
    }
    LogAdRevenue(adnetwork, value, unitid);
  } catch (const std::exception& e) {
    engine::Log("AdmobController: paid impression not reported: ", e.what());
  }
}

void AdmobController::LogAdRevenue(const std::string& monetizationNetwork,
                                   const platform::AdValue& args, const std::string& idAd) {
  platform::AdRevenueRecord record;
  record.additionalParameters["adUnitId"] = idAd;
  // Widening keeps the float's rounding, so this matches the analytics amount: 100,000 micros
  // become about 0.1000000015, not an exact 0.1.
  record.revenue = static_cast<double>(ValueOf(args));
  record.monetizationNetwork = monetizationNetwork;
  record.mediationNetwork = platform::MediationNetwork::GoogleAdMob;
  record.currencyIsoCode = args.currencyCode;
  platform::Attribution::provider().LogAdRevenue(record);
}

}  // namespace game
