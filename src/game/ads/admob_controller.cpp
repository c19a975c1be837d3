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

AdmobController::AdmobController() : timeIntervalInter(Now()) {}

void AdmobController::Awake() {
  SetInstance(this);
  engine().DontDestroyOnLoad(gameObject());
  self_ = std::make_shared<AdmobController*>(this);
  platform::Attribution::provider().StartAdRevenue();
  if (ManagerData::RemoveAds() == 1) _isRemoveAds = true;
  isShowingAd = false;
}

void AdmobController::Start() {
  InitAds();
}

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

void AdmobController::OnMain(std::function<void()> work) {
  auto* service = Service();
  if (!service) return;
  std::weak_ptr<AdmobController*> alive = self_;
  service->executor().ExecuteInUpdate([alive, work = std::move(work)] {
    if (alive.lock()) work();
  });
}

void AdmobController::InitAds() {
  idBannerAdaptive = unitIds.banner;
  idInterstitial = unitIds.interstitial;
  idReward = unitIds.rewarded;
  idAppOpenAd = unitIds.appOpen;
  if (auto* service = Service()) {
    service->Initialize([this] { OnMain([this] { OnInitialized(); }); });
  }
}

void AdmobController::OnInitialized() {
  timeIntervalInter = Now();
  timeInter = ManagerData::timeIntervalInter();
  RequestBannerAdAdaptive();
  HideBannerAdAdaptive();
}

void AdmobController::CheckInterStartShow() {
  if (ManagerData::Level() >= ManagerData::levelStartShowInter()) checkInterStartShow = true;
}

void AdmobController::LoadFirstTimeInGamePlay() {
  if (isLoadedFirstTimeInGamepLay) return;
  isLoadedFirstTimeInGamepLay = true;
  adInterPosition = kMainMenu;
  adVideoPosition = kMainMenu;
  adOpenPosition = kMainMenu;
  RequestInterstitialAd();
  RequestRewardAd();
  LoadAd();
  ShowBannerAdAdaptive();
}

bool AdmobController::IsInterGapAvailable() const {
  double gap = ManagerData::timeIntervalInter();
  auto gapTicks = static_cast<int64_t>(gap * engine::Clock::kTicksPerSecond);
  return timeIntervalInter + gapTicks < Now();
}

void AdmobController::ActionInter(std::function<void()> DoActionInter,
                                  const std::string& _adInterPosition) {
  actionInter = std::move(DoActionInter);
  adInterPosition = _adInterPosition;
  ShowInterstitialAd();
}

void AdmobController::ShowInterstitialAd() {
  if (!IsInterGapAvailable() || _isRemoveAds || !checkInterStartShow) {
    TraceAd("refused", platform::AdFormat::Interstitial, adInterPosition);
    RunOnce(actionInter);
    return;
  }
  if (adInterstitial && adInterstitial->IsLoaded()) {
    HideBannerAdAdaptive();
    timeIntervalInter = Now();
    ManagerData::timeIntervalInter(timeInter);
    isShowingAd = true;
    TraceAd("show", platform::AdFormat::Interstitial, adInterPosition);
    adInterstitial->Show();
    return;
  }
  TraceAd("not_loaded", platform::AdFormat::Interstitial, adInterPosition);
  RunOnce(actionInter);
  RequestInterstitialAd();
}

void AdmobController::ShowRewardAd(std::function<void()> _adReward,
                                   engine::ui::RectTransform* parent,
                                   const std::string& _adVideoPostion,
                                   const std::string& _adVideoRewardType) {
  if (adReward && adReward->IsLoaded()) {
    HideBannerAdAdaptive();
    TraceAd("show", platform::AdFormat::Rewarded, _adVideoPostion);
    adReward->Show();
    ManagerData::timeIntervalInter(ManagerData::timeIntervalVideoInter());
    _loadOneTimeWhenFailRewardAd = false;
    isShowingAd = true;
    actionReward = std::move(_adReward);
    adVideoPosition = _adVideoPostion;
    adRewardType = _adVideoRewardType;
    if (auto* a = Analytics()) a->AdVideoShow(adVideoPosition);
    return;
  }
  TraceAd("refused", platform::AdFormat::Rewarded, _adVideoPostion);
  if (parent && PopupEffect::instance) PopupEffect::instance->ShowPopup(*parent, kAdsNotReady);
  RequestRewardAd();
}

void AdmobController::RemoveAds() {
  ManagerData::RemoveAds(1);
  _isRemoveAds = true;
  if (adBannerAdaptive) adBannerAdaptive->Destroy();
  adBannerAdaptive.reset();
  if (adInterstitial) adInterstitial->Destroy();
  adInterstitial.reset();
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

// Banner.

void AdmobController::RequestBannerAdAdaptive() {
  auto* service = Service();
  if (_isRemoveAds || !service) return;
  if (adBannerAdaptive) adBannerAdaptive->Destroy();
  adBannerAdaptive = service->CreateBanner(
      idBannerAdaptive, platform::AdSize::AnchoredAdaptiveFullWidth, platform::AdPosition::Bottom);
  SubscribeBanner();
  TraceAd("request", platform::AdFormat::Banner, "");
  adBannerAdaptive->LoadAd(AdRequestBuild());
}

void AdmobController::SubscribeBanner() {
  constexpr auto kFormat = platform::AdFormat::Banner;
  platform::AdEvents& e = adBannerAdaptive->events();
  e.OnAdLoaded = [this] {
    OnMain([] {
      TraceAd("loaded", kFormat, "");
      if (auto* a = Analytics()) a->AdBannerLoadSuccess();
    });
  };
  e.OnAdFailedToLoad = [this](const platform::LoadAdError& error) {
    OnMain([d = DetailsOf(error)] {
      TraceAd("failed", kFormat, "");
      if (auto* a = Analytics()) a->AdBannerLoadFailed(d.domain, d.code, d.message, d.response);
    });
  };
  e.OnAdOpening = [this] {
    OnMain([] {
      if (auto* a = Analytics()) {
        a->AdBannerShow();
        a->TotalAdsView();
      }
    });
  };
  e.OnAdClosed = [this] {
    OnMain([this] {
      RequestBannerAdAdaptive();
      timeIntervalInter = Now();
    });
  };
  e.OnPaidEvent = [this](const platform::AdValue& value) {
    OnMain([this, value] { HandlePaid(idBannerAdaptive, adBannerAdaptive.get(), value); });
  };
}

// Interstitial.

void AdmobController::RequestInterstitialAd() {
  auto* service = Service();
  if (_isRemoveAds || !service) return;
  if (auto* a = Analytics()) a->AdInterLoad(adInterPosition);
  TraceAd("request", platform::AdFormat::Interstitial, adInterPosition);
  if (adInterstitial) adInterstitial->Destroy();
  adInterstitial = service->CreateInterstitial(idInterstitial);
  SubscribeInterstitial();
  adInterstitial->LoadAd(AdRequestBuild());
}

void AdmobController::SubscribeInterstitial() {
  constexpr auto kFormat = platform::AdFormat::Interstitial;
  platform::AdEvents& e = adInterstitial->events();
  e.OnAdLoaded = [this] {
    OnMain([this] {
      TraceAd("loaded", kFormat, adInterPosition);
      if (auto* a = Analytics()) a->AdInterLoadSucess(adInterPosition);
    });
  };
  e.OnAdFailedToLoad = [this](const platform::LoadAdError& error) {
    OnMain([this, d = DetailsOf(error)] {
      TraceAd("failed", kFormat, adInterPosition);
      if (auto* a = Analytics()) {
        a->AdInterLoadFailed(adInterPosition, d.domain, d.code, d.message, d.response);
      }
      // A pending follow-up still runs: dropping it would leave the player without the
      // panel or scene it leads to.
      RunOnce(actionInter);
    });
  };
  e.OnAdClosed = [this] { OnMain([this] { HandleInterClosed(); }); };
  e.OnAdFailedToPresentFullScreenContent = [this] {
    OnMain([this] { HandleInterFailedToPresent(); });
  };
  e.OnPaidEvent = [this](const platform::AdValue& value) {
    OnMain([this, value] { HandlePaid(idInterstitial, adInterstitial.get(), value); });
  };
}

void AdmobController::HandleInterClosed() {
  TraceAd("closed", platform::AdFormat::Interstitial, adInterPosition);
  if (!adInterstitial || !adInterstitial->IsLoaded()) RequestInterstitialAd();
  RunOnce(actionInter);
  ShowBannerAdAdaptive();
  if (auto* a = Analytics()) {
    a->AdInterShow(adInterPosition);
    a->TotalInterView();
    a->TotalAdsView();
  }
}

// The ad never reached the screen: the follow-up runs as if it had been refused.
void AdmobController::HandleInterFailedToPresent() {
  TraceAd("show_failed", platform::AdFormat::Interstitial, adInterPosition);
  isShowingAd = false;
  RequestInterstitialAd();
  RunOnce(actionInter);
  ShowBannerAdAdaptive();
}

// Rewarded.

void AdmobController::RequestRewardAd() {
  auto* service = Service();
  if (!service) return;
  TraceAd("request", platform::AdFormat::Rewarded, adVideoPosition);
  if (adReward) adReward->Destroy();
  adReward = service->CreateRewarded(idReward);
  SubscribeRewarded();
  adReward->LoadAd(AdRequestBuild());
}

void AdmobController::SubscribeRewarded() {
  constexpr auto kFormat = platform::AdFormat::Rewarded;
  platform::AdEvents& e = adReward->events();
  e.OnAdLoaded = [this] {
    OnMain([this] {
      TraceAd("loaded", kFormat, adVideoPosition);
      if (auto* a = Analytics()) a->AdVideoLoadSuccess(adVideoPosition);
    });
  };
  e.OnUserEarnedReward = [this](const platform::Reward&) {
    OnMain([this] {
      TraceAd("reward", kFormat, adVideoPosition);
      if (auto* a = Analytics()) a->AdVideoReward(adVideoPosition, adRewardType);
    });
  };
  e.OnAdFailedToLoad = [this](const platform::LoadAdError& error) {
    OnMain([this, d = DetailsOf(error)] {
      TraceAd("failed", kFormat, adVideoPosition);
      if (_loadOneTimeWhenFailRewardAd) return;
      RequestRewardAd();
      _loadOneTimeWhenFailRewardAd = true;
      if (auto* a = Analytics()) {
        a->AdVideoLoadFailed(adVideoPosition, d.domain, d.code, d.message, d.response);
      }
    });
  };
  e.OnAdClosed = [this] { OnMain([this] { HandleRewardedClosed(); }); };
  e.OnAdFailedToPresentFullScreenContent = [this] {
    OnMain([this] { HandleRewardedFailedToPresent(); });
  };
  e.OnPaidEvent = [this](const platform::AdValue& value) {
    OnMain([this, value] { HandlePaid(idReward, adReward.get(), value); });
  };
}

void AdmobController::HandleRewardedClosed() {
  TraceAd("closed", platform::AdFormat::Rewarded, adVideoPosition);
  RequestRewardAd();
  ShowBannerAdAdaptive();
  RunOnce(actionReward);
  timeIntervalInter = Now();
  if (auto* a = Analytics()) {
    a->TotalVideoView();
    a->TotalAdsView();
  }
}

// The ad never reached the screen: nothing was watched, so nothing is paid.
void AdmobController::HandleRewardedFailedToPresent() {
  TraceAd("show_failed", platform::AdFormat::Rewarded, adVideoPosition);
  isShowingAd = false;
  actionReward = nullptr;
  RequestRewardAd();
  ShowBannerAdAdaptive();
}

// App-open.

void AdmobController::LoadAd() {
  auto* service = Service();
  if (_isRemoveAds || !service) return;
  if (AdOpen) AdOpen->Destroy();
  AdOpen.reset();
  TraceAd("request", platform::AdFormat::AppOpen, adOpenPosition);
  service->LoadAppOpen(
      idAppOpenAd, platform::ScreenOrientation::Portrait, AdRequestBuild(),
      [this](std::unique_ptr<platform::AppOpenAd> ad, std::optional<platform::LoadAdError> error) {
        auto held = std::make_shared<std::unique_ptr<platform::AppOpenAd>>(std::move(ad));
        OnMain([this, held, error] { OnAppOpenLoaded(std::move(*held), error); });
      });
}

void AdmobController::OnAppOpenLoaded(std::unique_ptr<platform::AppOpenAd> ad,
                                      const std::optional<platform::LoadAdError>& error) {
  constexpr auto kFormat = platform::AdFormat::AppOpen;
  auto* a = Analytics();
  if (a) a->AdOpenLoad(adOpenPosition);
  if (error || !ad) {
    TraceAd("failed", kFormat, adOpenPosition);
    ErrorDetails d = DetailsOf(error.value_or(platform::LoadAdError{}));
    if (a) a->AdOpenLoadFailed(adOpenPosition, d.domain, d.code, d.message, d.response);
    return;
  }
  TraceAd("loaded", kFormat, adOpenPosition);
  if (a) a->AdOpenLoadSucess(adOpenPosition);
  AdOpen = std::move(ad);
}

void AdmobController::ShowAdIfAvailable() {
  if (!AdOpen) return;
  // A full-screen ad still up ends with a resume of its own, which this one must not take.
  if (auto* service = Service(); service && service->fullScreenShowing()) return;
  if (isShowingAd) {
    isShowingAd = false;
    return;
  }
  SubscribeAppOpen();
  HideBannerAdAdaptive();
  isShowingAd = true;
  TraceAd("show", platform::AdFormat::AppOpen, adOpenPosition);
  AdOpen->Show();
}

void AdmobController::SubscribeAppOpen() {
  platform::AdEvents& e = AdOpen->events();
  e.OnAdDidDismissFullScreenContent = [this] { OnMain([this] { HandleAppOpenDismissed(); }); };
  e.OnAdFailedToPresentFullScreenContent = [this] {
    OnMain([this] { HandleAppOpenFailedToPresent(); });
  };
  e.OnPaidEvent = [this](const platform::AdValue& value) {
    OnMain([this, value] { HandlePaid(idAppOpenAd, AdOpen.get(), value); });
  };
}

void AdmobController::HandleAppOpenDismissed() {
  TraceAd("closed", platform::AdFormat::AppOpen, adOpenPosition);
  timeIntervalInter = Now();
  ShowBannerAdAdaptive();
  AdOpen.reset();
  LoadAd();
  if (auto* a = Analytics()) {
    a->AdOpenShow(adOpenPosition);
    a->TotalAdsView();
  }
}

void AdmobController::HandleAppOpenFailedToPresent() {
  TraceAd("show_failed", platform::AdFormat::AppOpen, adOpenPosition);
  isShowingAd = false;  // nothing showed: no resume of its own follows
  AdOpen.reset();
  LoadAd();
}

// Paid impressions.

float AdmobController::ValueOf(const platform::AdValue& value) {
  return static_cast<float>(value.valueMicros) / 1000000.0f;
}

void AdmobController::HandlePaid(const std::string& unitId, const platform::Ad* ad,
                                 const platform::AdValue& value) {
  unitid = unitId;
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
  record.revenue = static_cast<double>(ValueOf(args));
  record.monetizationNetwork = monetizationNetwork;
  record.mediationNetwork = platform::MediationNetwork::GoogleAdMob;
  record.currencyIsoCode = args.currencyCode;
  platform::Attribution::provider().LogAdRevenue(record);
}

}  // namespace game
