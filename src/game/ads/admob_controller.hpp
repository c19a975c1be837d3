#pragma once
// The one way into advertising: loads and shows the four ad formats through the installed
// ad service, paces interstitials, hands follow-up and reward actions back, reloads each
// format after use or failure, and reports ad events and paid impressions. Every ad
// notification is handed to the service's main-thread executor and runs in the next frame.
// One per run, kept across scene loads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "platform/ads.hpp"

namespace engine::ui {
class RectTransform;
}

namespace game {

// The ad unit identifiers; the defaults serve the local ad service.
struct AdUnitIds {
  std::string banner = "local-banner";
  std::string interstitial = "local-interstitial";
  std::string rewarded = "local-rewarded";
  std::string appOpen = "local-app-open";
};

class AdmobController : public engine::Component, public engine::SharedInstance<AdmobController> {
 public:
  // What InitAds assigns; set before the controller's first frame.
  inline static AdUnitIds unitIds;

  std::string unitid;
  std::string adnetwork;
  std::unique_ptr<platform::AppOpenAd> AdOpen;
  std::string idAppOpenAd;
  std::string adOpenPosition;
  std::unique_ptr<platform::BannerView> adBannerAdaptive;
  std::string idBannerAdaptive;
  std::unique_ptr<platform::InterstitialAd> adInterstitial;
  std::function<void()> actionInter;
  std::string idInterstitial;
  std::string adInterPosition;
  int64_t timeIntervalInter = 0;  // engine::Clock ticks
  float timeInter = 0;
  bool checkInterStartShow = false;
  std::unique_ptr<platform::RewardedAd> adReward;
  std::function<void()> actionReward;
  std::string idReward;
  std::string adVideoPosition;
  bool _loadOneTimeWhenFailRewardAd = false;
  std::string adRewardType;
  bool _isRemoveAds = false;
  bool isShowingAd = false;
  bool isLoadedFirstTimeInGamepLay = false;

  AdmobController();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void InitAds();
  void CheckInterStartShow();
  void LoadFirstTimeInGamePlay();
  void ActionInter(std::function<void()> DoActionInter, const std::string& _adInterPosition);
  // The pacing law: shows a loaded interstitial, or runs actionInter at once.
  void ShowInterstitialAd();
  // The reward action runs when the ad closes; without a loaded ad "ADS NOT READY" pops up
  // under parent (when given) and the action is dropped.
  void ShowRewardAd(std::function<void()> _adReward, engine::ui::RectTransform* parent,
                    const std::string& _adVideoPostion, const std::string& _adVideoRewardType);
  void RemoveAds();
  void CheckremoveAds();
  void LoadBanner();
  void ShowBannerAdAdaptive();
  void HideBannerAdAdaptive();
  void RequestBannerAdAdaptive();
  void RequestInterstitialAd();
  void RequestRewardAd();
  void LoadAd();
  void ShowAdIfAvailable();
  static platform::AdRequest AdRequestBuild() { return {}; }
  bool IsInterGapAvailable() const;
  bool IsAdAvailable() const { return AdOpen != nullptr; }

  // The paid notification of one format, and its attribution report.
  void HandlePaid(const std::string& unitId, const platform::Ad* ad,
                  const platform::AdValue& value);
  void LogAdRevenue(const std::string& monetizationNetwork, const platform::AdValue& args,
                    const std::string& idAd);
  // The amount of a paid notification: micro-units / 10^6 in 32-bit floats.
  static float ValueOf(const platform::AdValue& value);

 private:
  // Hands work to the main thread for the next frame; dropped once the controller is gone.
  void OnMain(std::function<void()> work);
  void SubscribeBanner();
  void SubscribeInterstitial();
  void SubscribeRewarded();
  void SubscribeAppOpen();
  void OnInitialized();
  void OnAppOpenLoaded(std::unique_ptr<platform::AppOpenAd> ad,
                       const std::optional<platform::LoadAdError>& error);
  void HandleInterClosed();
  void HandleInterFailedToPresent();
  void HandleRewardedClosed();
  void HandleRewardedFailedToPresent();
  void HandleAppOpenDismissed();
  void HandleAppOpenFailedToPresent();

  // Alive while the controller is; notifications made later find it expired.
  std::shared_ptr<AdmobController*> self_;
};

}  // namespace game
