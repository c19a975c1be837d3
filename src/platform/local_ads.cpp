/*
 * Simulates an ad network: random draws and the game clock decide how ads load, show and close. An
 * ad handle shares a Core with the service, and outcomes are queued as timed deliveries. OnFrame
 * sets the time, runs the executor's work, advances the ad on screen, then fires the due
 * deliveries on a worker thread while the frame waits, or on the main thread in a build without
 * threads. Work a handler posts to the executor therefore runs in the next frame. Ads call back
 * into the service, so it must outlive them.
 */
#include "platform/local_ads.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>

#include "engine/core/log.hpp"

namespace platform {

// The number of house ads the service picks from.
inline constexpr int kHouseAds = 4;

// The state of one ad, shared by its handle and the queued deliveries. A delivery keeps the Core
// alive after the handle is gone, then finds destroyed set and reports nothing.
struct LocalAdService::Core {
  AdFormat format = AdFormat::Banner;
  std::string unitId;
  AdEvents events;
  bool destroyed = false;  // main thread; read by the worker while the frame waits
  // Set by a delivery, possibly on the worker, and cleared when a new load or a presentation
  // starts.
  std::atomic<bool> loaded{false};
  bool visible = true;  // banners
  int houseAd = 0;
  ResponseInfo response;
};

class LocalAd : public Ad {
 public:
  LocalAd(LocalAdService& service, std::shared_ptr<LocalAdService::Core> core)
      : service_(service), core_(std::move(core)) {}
  ~LocalAd() override { Destroy(); }

  AdFormat format() const override { return core_->format; }
  AdEvents& events() override { return core_->events; }
  void LoadAd(const AdRequest&) override {
    if (!core_->destroyed) service_.Load(core_);
  }
  bool IsLoaded() const override { return !core_->destroyed && core_->loaded; }
  void Show() override {
    if (core_->destroyed) return;
    if (core_->format == AdFormat::Banner) {
      core_->visible = true;
    } else {
      service_.Present(core_);
    }
  }
  void Hide() override { core_->visible = false; }
  // Can be called twice; the destructor relies on that. An ad destroyed while on screen leaves it
  // at once, with no closed notification, because queued deliveries check destroyed first.
  void Destroy() override {
    if (core_->destroyed) return;
    core_->destroyed = true;
    if (service_.presentedCore_ == core_) service_.EndPresentation();
  }
  ResponseInfo GetResponseInfo() const override { return core_->response; }

 private:
  LocalAdService& service_;
  std::shared_ptr<LocalAdService::Core> core_;
};

#ifdef TILEFALL_NO_THREADS

// Without threads the notifications are made on the main thread, where the frame would
// wait for the worker to make them.
LocalAdService::LocalAdService(LocalAdSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {}

LocalAdService::~LocalAdService() = default;

void LocalAdService::Deliver(std::vector<Delivery> batch) {
  for (Delivery& d : batch)
    d.fire();
}

#else

LocalAdService::LocalAdService(LocalAdSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {
  // Started in the body, once the initializer list has set up the members the loop uses.
  worker_ = std::thread([this] { WorkerLoop(); });
}

LocalAdService::~LocalAdService() {
  {
    // Setting the flag under the mutex keeps the worker from missing it between its check and its
    // wait. The join must come before the members it uses are destroyed.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  worker_.join();
}

#endif

// The service starts at once: its first notification comes with the next frame.
void LocalAdService::Initialize(std::function<void()> onComplete) {
  Schedule(0, std::move(onComplete));
}

std::unique_ptr<BannerView> LocalAdService::CreateBanner(const std::string& unitId, AdSize,
                                                         AdPosition) {
  auto core = std::make_shared<Core>();
  core->format = AdFormat::Banner;
  core->unitId = unitId;
  // Held weakly, so the list doesn't keep a banner alive; OnFrame drops expired entries.
  banners_.push_back(core);
  return std::make_unique<LocalAd>(*this, core);
}

std::unique_ptr<InterstitialAd> LocalAdService::CreateInterstitial(const std::string& unitId) {
  auto core = std::make_shared<Core>();
  core->format = AdFormat::Interstitial;
  core->unitId = unitId;
  return std::make_unique<LocalAd>(*this, core);
}

std::unique_ptr<RewardedAd> LocalAdService::CreateRewarded(const std::string& unitId) {
  auto core = std::make_shared<Core>();
  core->format = AdFormat::Rewarded;
  core->unitId = unitId;
  return std::make_unique<LocalAd>(*this, core);
}

void LocalAdService::LoadAppOpen(const std::string& unitId, ScreenOrientation, const AdRequest&,
                                 AppOpenLoadCallback callback) {
  auto core = std::make_shared<Core>();
  core->format = AdFormat::AppOpen;
  core->unitId = unitId;
  // Drawn at the request, not at delivery, so results follow the order of the calls. A fill of 1
  // or more skips the draw and leaves the random sequence untouched.
  bool filled = settings_.fill >= 1.0 || random_.value() < settings_.fill;
  core->houseAd = random_.Range(0, kHouseAds);
  core->response = ResponseInfo{std::nullopt, "local-" + std::to_string(++nextResponse_)};
  LoadAdError error = NoFill();
  // The callback takes the place of the loaded and failed notifications.
  Schedule(settings_.latency, [this, core, filled, error, callback] {
    if (!filled) {
      callback(nullptr, error);
      return;
    }
    core->loaded = true;
    callback(std::make_unique<LocalAd>(*this, core), std::nullopt);
  });
}

LoadAdError LocalAdService::NoFill() const {
  return {"local.ads", 3, "No fill.", ResponseInfo{std::nullopt, ""}};
}

// Times count from the last frame's clock: at now_ 10 a delay of 0.5 falls due at 10.5 and fires
// in the first frame at or past that. Negative delays count as 0. The order number separates
// deliveries due at the same moment.
void LocalAdService::Schedule(double delay, std::function<void()> fire) {
  pending_.push_back({now_ + std::max(0.0, delay), nextOrder_++, std::move(fire)});
}

void LocalAdService::Load(const std::shared_ptr<Core>& core) {
  bool filled = settings_.fill >= 1.0 || random_.value() < settings_.fill;
  int houseAd = random_.Range(0, kHouseAds);
  ResponseInfo response{std::nullopt, "local-" + std::to_string(++nextResponse_)};
  // A reload withdraws the previous ad at once, so a loaded banner vanishes until the new load
  // fills, and stays away if it fails.
  core->loaded = false;
  LoadAdError error = NoFill();
  Schedule(settings_.latency, [core, filled, houseAd, response, error] {
    if (core->destroyed) return;
    if (!filled) {
      if (core->events.OnAdFailedToLoad) core->events.OnAdFailedToLoad(error);
      return;
    }
    core->houseAd = houseAd;
    core->response = response;
    // Set before the notification, so IsLoaded is already true inside the handler.
    core->loaded = true;
    if (core->events.OnAdLoaded) core->events.OnAdLoaded();
  });
}

void LocalAdService::Present(const std::shared_ptr<Core>& core) {
  // Only one ad can be on screen. An ad refused here keeps its loaded state, so one that was
  // loaded can be shown again later.
  bool fails = !core->loaded || presented_.has_value() ||
               (settings_.fail > 0 && random_.value() < settings_.fail);
  if (fails) {
    Schedule(0, [core] {
      if (!core->destroyed && core->events.OnAdFailedToPresentFullScreenContent) {
        core->events.OnAdFailedToPresentFullScreenContent();
      }
    });
    return;
  }
  // One load pays for one showing; the next needs another LoadAd.
  core->loaded = false;
  Presentation p;
  p.format = core->format;
  p.unitId = core->unitId;
  p.houseAd = core->houseAd;
  p.shownAt = now_;
  bool rewarded = core->format == AdFormat::Rewarded;
  double length = rewarded                            ? settings_.rewardedSeconds
                  : core->format == AdFormat::AppOpen ? settings_.appOpenSeconds
                                                      : settings_.interstitialSeconds;
  // A rewarded ad can be closed from the start, but closing it before rewardAt forfeits the
  // reward. Other formats show the button after closeButtonAfter seconds.
  p.closeAt = rewarded ? now_ : now_ + settings_.closeButtonAfter;
  p.rewardAt = now_ + length;
  p.endsAt = now_ + length;
  closesEarly_ = settings_.close > 0 && random_.value() < settings_.close;
  presented_ = p;
  presentedCore_ = core;
  AdValue value{settings_.paid, PrecisionType::Precise, settings_.currency};
  // Fires the slots of both interstitial and app-open ads; those the caller left empty are
  // skipped.
  Schedule(0, [core, value] {
    if (core->destroyed) return;
    AdEvents& e = core->events;
    if (e.OnAdOpening) e.OnAdOpening();
    if (e.OnAdDidPresentFullScreenContent) e.OnAdDidPresentFullScreenContent();
    if (e.OnPaidEvent) e.OnPaidEvent(value);
  });
}

bool LocalAdService::closeButtonShown() const {
  return presented_ && now_ >= presented_->closeAt;
}

void LocalAdService::ClosePresented() {
  if (!presented_) return;
  // Taken before EndPresentation clears it. The screen is free at once, while the closed
  // notification waits for a delivery.
  std::shared_ptr<Core> core = presentedCore_;
  EndPresentation();
  Schedule(0, [core] {
    if (core->destroyed) return;
    AdEvents& e = core->events;
    if (e.OnAdClosed) e.OnAdClosed();
    if (e.OnAdDidDismissFullScreenContent) e.OnAdDidDismissFullScreenContent();
  });
}

void LocalAdService::EndPresentation() {
  presented_.reset();
  presentedCore_.reset();
}

// The first banner, in creation order, that is loaded and not hidden; none if there is no such
// banner.
std::optional<int> LocalAdService::bannerShown() const {
  for (const auto& weak : banners_) {
    auto core = weak.lock();
    if (core && !core->destroyed && core->loaded && core->visible) return core->houseAd;
  }
  return std::nullopt;
}

// The order matters: the clock is set first so that zero-delay deliveries queued below, or by the
// executor's work, are due in this same frame.
void LocalAdService::OnFrame(double now) {
  now_ = now;
  executor().RunPending();
  std::erase_if(banners_, [](const std::weak_ptr<Core>& weak) { return weak.expired(); });
  if (presented_) {
    Presentation& p = *presented_;
    // Checked before closing, so when the reward and the automatic close fall in one frame the
    // reward gets the lower order number and is reported first.
    if (p.format == AdFormat::Rewarded && !p.rewardEarned && now_ >= p.rewardAt) {
      p.rewardEarned = true;
      std::shared_ptr<Core> core = presentedCore_;
      Schedule(0, [core] {
        if (!core->destroyed && core->events.OnUserEarnedReward) {
          core->events.OnUserEarnedReward(Reward{"coins", 1});
        }
      });
    }
    bool early = closesEarly_ && now_ >= p.shownAt + settings_.closeButtonAfter;
    // ClosePresented resets presented_, so p must not be used after this call.
    if (early || (settings_.autoClose && now_ >= p.endsAt)) ClosePresented();
  }
  // Due deliveries leave pending_ before any fires, because a handler may schedule more. Those
  // wait for the next frame, even with no delay.
  auto dueEnd = std::stable_partition(pending_.begin(), pending_.end(),
                                      [&](const Delivery& d) { return d.due <= now_; });
  std::vector<Delivery> batch(std::make_move_iterator(pending_.begin()),
                              std::make_move_iterator(dueEnd));
  pending_.erase(pending_.begin(), dueEnd);
  std::sort(batch.begin(), batch.end(), [](const Delivery& a, const Delivery& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  if (!batch.empty()) Deliver(std::move(batch));
}

#ifndef TILEFALL_NO_THREADS

// Blocks the frame until the worker has run the whole batch, so the two threads don't work on ad
// state at the same time.
void LocalAdService::Deliver(std::vector<Delivery> batch) {
  std::unique_lock lock(mutex_);
  batch_ = std::move(batch);
  hasBatch_ = true;
  work_.notify_one();
  done_.wait(lock, [this] { return !hasBatch_; });
}

void LocalAdService::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return hasBatch_ || stop_; });
    // Reached without a batch only when stopping; a batch already handed over is still run first.
    if (!hasBatch_) return;
    std::vector<Delivery> batch = std::move(batch_);
    // Handlers run without the mutex, but hasBatch_ stays true, which keeps the main thread
    // waiting in Deliver.
    lock.unlock();
    for (Delivery& d : batch)
      d.fire();
    lock.lock();
    hasBatch_ = false;
    done_.notify_one();
  }
}

#endif

namespace {

bool ReadNumber(std::string_view text, double& out) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "1x" fails, and so do "inf" and "nan", which from_chars
  // accepts.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return false;
  }
  out = value;
  return true;
}

}  // namespace

// Reads a list such as "fill=0.5,paid=1200" over the values already in out. Returns an error text,
// or none on success. Work is done on a copy, so an error leaves out unchanged. Empty text changes
// nothing, and a repeated key takes its last value.
std::optional<std::string> ParseLocalAdSettings(std::string_view text, LocalAdSettings& out) {
  LocalAdSettings parsed = out;
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    // The last item has no comma; npos + 1 would wrap to 0 and read the same text forever.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    size_t eq = item.find('=');
    std::string_view key = item.substr(0, eq);
    double value = 0;
    if (eq == std::string_view::npos || !ReadNumber(item.substr(eq + 1), value)) {
      return "expected KEY=NUMBER, got \"" + std::string(item) + "\"";
    }
    bool chance = key == "fill" || key == "fail" || key == "close";
    if (chance && (value < 0 || value > 1)) {
      return std::string(key) + " is a chance from 0 to 1";
    }
    if (key == "fill") {
      parsed.fill = value;
    } else if (key == "fail") {
      parsed.fail = value;
    } else if (key == "close") {
      parsed.close = value;
    } else if (key == "latency") {
      if (value < 0 || value > 60) return "latency is 0 to 60 seconds";
      parsed.latency = value;
    } else if (key == "paid") {
      // Checked before the cast, since converting a double too large for int64_t is undefined.
      // Fractions are cut: 1200.7 becomes 1200.
      if (value < 0 || value > 1e12) return "paid is 0 to 10^12 micro-units";
      parsed.paid = static_cast<int64_t>(value);
    } else {
      return "unknown key \"" + std::string(key) + "\" (fill, latency, fail, close, paid)";
    }
  }
  out = parsed;
  return std::nullopt;
}

}  // namespace platform
