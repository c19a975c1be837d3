#pragma once
// The one way into advertising: loads and shows the ad formats through the installed ad
// service, one slot per format driven by the format's row (ad_slot.hpp), paces interstitials, hands
// follow-up and reward actions back, reloads each format after use or failure, and reports ad
// events and paid impressions. Every ad notification is handed to the service's main-thread
// executor and runs in the next frame. One per run, kept across scene loads.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "game/ads/ad_slot.hpp"
#include "platform/ads.hpp"

namespace engine::ui {
class RectTransform;
}

namespace game {

class AdmobController : public engine::Component, public engine::SharedInstance<AdmobController> {
 public:
  // What InitAds assigns; set before the controller's first frame.
  inline static AdUnitIds unitIds;

  std::string unitid;
  std::string adnetwork;
  int64_t timeIntervalInter = 0;  // engine::Clock ticks
  float timeInter = 0;
  bool checkInterStartShow = false;
  std::string adRewardType;
  bool _isRemoveAds = false;
  bool isShowingAd = false;
  bool isLoadedFirstTimeInGamepLay = false;

 private:
  // One slot per format, at the format's index.
  std::array<AdSlot, platform::kAdFormatCount> slots_;

 public:
  AdSlot& Slot(platform::AdFormat format) { return slots_[static_cast<size_t>(format)]; }
  const AdSlot& Slot(platform::AdFormat format) const {
    return slots_[static_cast<size_t>(format)];
  }

  // Each format's unit, ad, placement and follow-up under their own names.
  std::unique_ptr<platform::AppOpenAd>& AdOpen = Slot(platform::AdFormat::AppOpen).ad;
  std::string& idAppOpenAd = Slot(platform::AdFormat::AppOpen).unitId;
  std::string& adOpenPosition = Slot(platform::AdFormat::AppOpen).placement;
  std::unique_ptr<platform::BannerView>& adBannerAdaptive = Slot(platform::AdFormat::Banner).ad;
  std::string& idBannerAdaptive = Slot(platform::AdFormat::Banner).unitId;
  std::unique_ptr<platform::InterstitialAd>& adInterstitial =
      Slot(platform::AdFormat::Interstitial).ad;
  std::function<void()>& actionInter = Slot(platform::AdFormat::Interstitial).action;
  std::string& idInterstitial = Slot(platform::AdFormat::Interstitial).unitId;
  std::string& adInterPosition = Slot(platform::AdFormat::Interstitial).placement;
  std::unique_ptr<platform::RewardedAd>& adReward = Slot(platform::AdFormat::Rewarded).ad;
  std::function<void()>& actionReward = Slot(platform::AdFormat::Rewarded).action;
  std::string& idReward = Slot(platform::AdFormat::Rewarded).unitId;
  std::string& adVideoPosition = Slot(platform::AdFormat::Rewarded).placement;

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
  // The generic path every format's slot follows.
  void Request(AdSlot& slot);
  void Subscribe(AdSlot& slot);
  void Present(AdSlot& slot);
  void OnInitialized();
  void OnAnswer(AdSlot& slot, std::unique_ptr<platform::Ad> ad,
                const std::optional<platform::LoadAdError>& error);
  void OnLoaded(AdSlot& slot);
  void OnFailed(AdSlot& slot, const platform::LoadAdError& error);
  void OnOpening(AdSlot& slot);
  void OnReward(AdSlot& slot);
  void OnClosed(AdSlot& slot);
  void OnFailedToPresent(AdSlot& slot);
  void Log(const AdSlot& slot, std::string_view name) const;

  // Alive while the controller is; notifications made later find it expired.
  std::shared_ptr<AdmobController*> self_;
};

}  // namespace game
