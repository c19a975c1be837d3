#pragma once
// The advertising service: banner, interstitial, rewarded and app-open ads. Ad objects
// report through notification slots that the service may call on a thread of its own;
// whoever subscribes hands the work to executor(), which runs it on the main thread during
// the next frame. Game code reaches the installed service through Ads::service().
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
inline constexpr size_t kAdFormatCount = 4;
std::string_view NameOf(AdFormat format);

// An ad request: no keywords, no extras.
struct AdRequest {};

struct ResponseInfo {
  // The mediation adapter that served the ad; none when the service names none.
  std::optional<std::string> mediationAdapterClassName;
  std::string responseId;
  std::string ToString() const;
};

struct LoadAdError {
  std::string domain;
  int code = 0;
  std::string message;
  ResponseInfo response;
};

enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };
std::string_view NameOf(PrecisionType precision);

struct AdValue {
  int64_t valueMicros = 0;
  PrecisionType precision = PrecisionType::Unknown;
  std::string currencyCode;
};

struct Reward {
  std::string type;
  double amount = 0;
};

enum class AdSize { AnchoredAdaptiveFullWidth };
enum class AdPosition { Bottom };
enum class ScreenOrientation { Portrait };

// Runs callbacks on the main thread during the next frame. Post from any thread.
class MainThreadExecutor {
 public:
  void ExecuteInUpdate(std::function<void()> work);
  // Main thread, once a frame: what was posted before this call, in posting order.
  void RunPending();
  bool empty();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

// The notifications of one ad object. Each format fires its own subset: banner loaded,
// failed, opening, closed; interstitial the same; rewarded loaded, failed, earned reward,
// closed; app-open presented, failed to present, dismissed. All of them report paid.
struct AdEvents {
  std::function<void()> OnAdLoaded;
  std::function<void(const LoadAdError&)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;
  std::function<void(const Reward&)> OnUserEarnedReward;
  std::function<void()> OnAdDidPresentFullScreenContent;
  std::function<void()> OnAdFailedToPresentFullScreenContent;
  std::function<void()> OnAdDidDismissFullScreenContent;
  std::function<void(const AdValue&)> OnPaidEvent;
};

// One ad object. Subscribe (fill events) before LoadAd; after Destroy nothing is reported.
class Ad {
 public:
  virtual ~Ad() = default;
  virtual AdFormat format() const = 0;
  virtual AdEvents& events() = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;  // banners only
  virtual void Destroy() = 0;
  virtual ResponseInfo GetResponseInfo() const = 0;
};

using BannerView = Ad;
using InterstitialAd = Ad;
using RewardedAd = Ad;
using AppOpenAd = Ad;

// The app-open load callback: the loaded ad, or none and the error.
using AppOpenLoadCallback =
    std::function<void(std::unique_ptr<AppOpenAd> ad, std::optional<LoadAdError> error)>;

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
  virtual void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                           const AdRequest& request, AppOpenLoadCallback callback) = 0;
  MainThreadExecutor& executor() { return executor_; }
  // Main thread: whether a full-screen ad is on the screen now.
  virtual bool fullScreenShowing() const { return false; }
  // Main thread, at the start of every frame: runs what reached the executor before it,
  // then lets the service deliver what falls due at unscaled game time `now`.
  virtual void OnFrame(double now) {
    (void)now;
    executor_.RunPending();
  }

 private:
  MainThreadExecutor executor_;
};

// The service game code reaches; null when none is installed.
class Ads {
 public:
  static AdService* service() { return installed_; }
  // The service must outlive its installation; null uninstalls.
  static void SetService(AdService* service) { installed_ = service; }

 private:
  inline static AdService* installed_ = nullptr;
};

}  // namespace platform
