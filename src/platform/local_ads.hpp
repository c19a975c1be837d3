#pragma once
// The local ad service: a real asynchronous provider. Loads finish on its worker thread
// after a latency and their notifications are made there, as a network SDK's are. Every
// delivery has a due moment on the unscaled game clock and is handed to the worker in the
// frame it falls due, the frame waiting until the worker has made it, so a seed gives the
// same ads on every machine (without threads the main thread makes them there). Its
// content is house ads; the window's UI draws what presented() and bannerShown() say and
// closes the ad through ClosePresented().
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/random.hpp"
#include "platform/ads.hpp"

namespace platform {

struct LocalAdSettings {
  double fill = 1.0;     // chance that a load is filled
  double latency = 0.5;  // seconds from a load to its notification
  double fail = 0.0;     // chance that a show fails to present
  double close = 0.0;    // chance that the viewer closes a full-screen ad at the first chance
  int64_t paid = 1000;   // micro-units earned by each impression
  std::string currency = "USD";
  double interstitialSeconds = 6.0;
  double closeButtonAfter = 3.0;  // interstitial and app-open: the close button shows then
  double rewardedSeconds = 8.0;   // the countdown to the reward
  double appOpenSeconds = 4.0;
  // Full-screen ads close themselves at their end (a run with nobody to close them).
  bool autoClose = false;
  uint64_t seed = 1;
};

// The full-screen ad on screen.
struct Presentation {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  int houseAd = 0;      // which house ad it shows
  double shownAt = 0;   // unscaled game seconds
  double closeAt = 0;   // the close button shows from then
  double rewardAt = 0;  // rewarded: the reward is earned then
  double endsAt = 0;    // its content ends then
  bool rewardEarned = false;
};

class LocalAdService : public AdService {
 public:
  explicit LocalAdService(LocalAdSettings settings);
  ~LocalAdService() override;
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  void Initialize(std::function<void()> onComplete) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
  void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                   const AdRequest& request, AppOpenLoadCallback callback) override;
  void OnFrame(double now) override;

  const std::optional<Presentation>& presented() const { return presented_; }
  bool fullScreenShowing() const override { return presented_.has_value(); }
  bool closeButtonShown() const;
  // The viewer closes the full-screen ad (the close button); nothing when none is shown.
  void ClosePresented();
  // The banner on screen, if any: its house ad.
  std::optional<int> bannerShown() const;
  const LocalAdSettings& settings() const { return settings_; }
  double now() const { return now_; }

  struct Core;  // one ad object's state, shared with the deliveries that name it

 private:
  friend class LocalAd;
  struct Delivery {
    double due = 0;
    uint64_t order = 0;
    std::function<void()> fire;  // runs on the worker
  };

  void Schedule(double delay, std::function<void()> fire);
  void Load(const std::shared_ptr<Core>& core);
  void Present(const std::shared_ptr<Core>& core);
  void EndPresentation();
  void Deliver(std::vector<Delivery> batch);
#ifndef TILEFALL_NO_THREADS
  void WorkerLoop();
#endif
  LoadAdError NoFill() const;

  LocalAdSettings settings_;
  engine::Random random_;
  double now_ = 0;
  uint64_t nextOrder_ = 0;
  int nextResponse_ = 0;
  std::vector<Delivery> pending_;  // main thread only
  std::optional<Presentation> presented_;
  bool closesEarly_ = false;
  std::shared_ptr<Core> presentedCore_;
  std::vector<std::weak_ptr<Core>> banners_;

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::vector<Delivery> batch_;
  bool hasBatch_ = false;
  bool stop_ = false;
#ifndef TILEFALL_NO_THREADS
  std::thread worker_;
#endif
};

// --ads text: "fill=0.8,latency=0.5,fail=0,close=0,paid=1000". Unknown keys or bad values
// leave the settings as they were and return the error text.
std::optional<std::string> ParseLocalAdSettings(std::string_view text, LocalAdSettings& out);

}  // namespace platform
