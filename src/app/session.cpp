#include "app/session.hpp"

#include <chrono>
#include <iostream>
#include <system_error>

#include "app/systems.hpp"
#include "bots/bot.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/button.hpp"
#include "engine/window/data_folder.hpp"
#include "game/flow/tap_buttons.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/state/manager_data.hpp"
#include "scenes/ad_screen.hpp"
#include "scenes/effects_overlay.hpp"
#include "scenes/scenes.hpp"

namespace app {
namespace {

// Mixed into the seed for the ad service's own stream.
constexpr uint64_t kAdStream = 0x6164730000000000ull;

// Settings reach the main database file on the store's own thread, asked for between
// scenes; no frame waits for it.
class CheckpointAtSceneLoads : public engine::EngineSystem {
 public:
  explicit CheckpointAtSceneLoads(engine::PlayerPrefs& prefs) : prefs_(prefs) {}
  void OnSceneUnloaded() override { prefs_.CheckpointInBackground(); }

 private:
  engine::PlayerPrefs& prefs_;
};

}  // namespace

std::unique_ptr<Session> Session::Start(const RunOptions& options) {
  std::unique_ptr<Session> session(new Session(options));
  if (!session->Open()) return nullptr;
  return session;
}

bool Session::Open() {
  if (options_.dataDir.empty()) options_.dataDir = engine::DefaultDataFolder();
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  if (ec) {
    std::cerr << "cannot create the data folder " << options_.dataDir << ": " << ec.message()
              << "\n";
    return false;
  }
  if (options_.seed == 0) {
    options_.seed =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() | 1);
  }
  engine_ = std::make_unique<engine::Engine>(options_.seed);
  // Headless runs read a clock that moves with game time; a window keeps the real one.
  if (options_.headless) engine_->clock().FollowGameTime(engine_->time(), options_.clock);
  engine::Clock::Install(&engine_->clock());
  engine::Trace::SetTimeSource([e = engine_.get()] { return e->frameTime(); });
  if (!options_.tracePath.empty() && !engine::Trace::Open(options_.tracePath)) {
    std::cerr << "cannot write the trace file " << options_.tracePath << "\n";
    return false;
  }
  engine::log::OpenFile(options_.dataDir / "tilefall.log");
  engine::Log("tilefall starts: seed ", options_.seed, ", data in ", options_.dataDir.string());
  if (options_.headless) {
    engine::Log("the clock starts at ", engine::Clock::FormatUtc(options_.clock),
                " and moves with game time");
  } else if (options_.clock != kHeadlessClockStart) {
    engine::Log("--clock applies to headless runs; the window keeps the real clock");
  }
  prefs_ = engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(options_.dataDir));
  engine::PlayerPrefs::SetInstance(prefs_.get());
  engine_->AddSystem(std::make_unique<CheckpointAtSceneLoads>(*prefs_));
  analytics_ = platform::LocalAnalytics::OpenIn(options_.dataDir);
  platform::Analytics::SetProvider(analytics_.get());
  if (options_.level) game::ManagerData::Level(*options_.level);
  StartAds();

  InstallSystems(*engine_, options_);
  // After Input: a bot's pointer events reach the game at the next frame, as a finger's.
  if (auto bot = bots::MakeBot(options_.bot, *engine_)) engine_->AddSystem(std::move(bot));
  taps_ = std::make_unique<PointerTaps>(*engine_);
  taps_->Seed(options_.seed);
  scenes::RegisterScenes(*engine_);
  scenes::EffectsOverlay::Install(*engine_, options_.fps);
  if (ads_) scenes::AdScreen::Install(*engine_, *ads_);
  std::string first = options_.scene.empty() ? scenes::FirstSceneName() : options_.scene;
  if (!engine_->scenes().Has(first)) {
    engine::Log("no scene named \"", first, "\"; starting in \"", scenes::FirstSceneName(), "\"");
    first = scenes::FirstSceneName();
  }
  engine_->LoadSceneNow(first);
  return true;
}

// The local ad and attribution services. Their draws come from a stream of their own.
void Session::StartAds() {
  attribution_ = platform::LocalAttribution::OpenIn(options_.dataDir);
  platform::Attribution::SetProvider(attribution_.get());
  game::AdmobController::unitIds = options_.adUnits;
  bool on = options_.ads.has_value() || (!options_.headless && !options_.adsOff);
  if (!on || options_.adsOff) return;
  platform::LocalAdSettings settings = options_.ads.value_or(platform::LocalAdSettings{});
  settings.seed = options_.seed ^ kAdStream;
  // Headless without a bot nobody presses close: the ads end by themselves.
  settings.autoClose = options_.headless && options_.bot == "none";
  ads_ = std::make_unique<platform::LocalAdService>(settings);
  platform::Ads::SetService(ads_.get());
  engine::Log("ads: fill ", settings.fill, ", latency ", settings.latency, " s, fail ",
              settings.fail, ", close ", settings.close, ", paid ", settings.paid);
}

void Session::AfterFrame() {
  WatchMatchEnd();
  if (taps_) {
    AimTapToPlay();
    AimPanelButton();
    AimAdClose();
    taps_->AfterFrame();
  }
  // The frame's events reach the file now: a killed run loses at most this frame.
  engine::Trace::Flush();
}

void Session::WatchMatchEnd() {
  game::GamePlayController* controller = game::GamePlayController::instance;
  auto ref = controller ? controller->ref() : engine::Ref<engine::Component>();
  if (!(ref == matchController_)) {
    matchController_ = ref;
    matchCounted_ = false;
    if (controller && matchesEnded_ > 0) leftLastPanel_ = true;
  }
  if (!controller || matchCounted_) return;
  auto shown = [](engine::GameObject* panel) { return panel && panel->activeInHierarchy(); };
  if (shown(controller->LevelComplete) || shown(controller->LevelFailed)) {
    matchEnded_ = matchCounted_ = true;
    ++matchesEnded_;
    leftLastPanel_ = false;
  }
}

// The tap-to-play button of each match scene, pressed tapAt seconds after it appears.
void Session::AimTapToPlay() {
  game::ButtonTapToPlay* tap = game::ButtonTapToPlay::instance;
  if (!tap || options_.tapAt < 0) return;
  auto ref = tap->ref();
  if (ref == tapButton_) return;
  tapButton_ = ref;
  if (auto* button = tap->GetComponent<engine::ui::Button>()) {
    taps_->Aim(*button, options_.tapAt);
  } else {
    engine::Log("tap to play: the button has no Button to press");
  }
}

// A bot moves on from an end panel: the replay (or next) button, after a pause.
void Session::AimPanelButton() {
  game::GamePlayController* controller = game::GamePlayController::instance;
  if (!controller || !BotPressesPanels()) return;
  engine::GameObject* panel = nullptr;
  for (engine::GameObject* p : {controller->LevelComplete, controller->LevelFailed}) {
    if (p && p->activeInHierarchy()) panel = p;
  }
  if (!panel || panel->ref() == aimedPanel_) return;
  aimedPanel_ = panel->ref();
  engine::ui::Button* button = nullptr;
  for (auto* replay : panel->GetComponentsInChildren<game::ButtonTapToReplay>(true)) {
    if ((button = replay->GetComponent<engine::ui::Button>())) break;
  }
  if (!button) {
    auto buttons = panel->GetComponentsInChildren<engine::ui::Button>(true);
    if (!buttons.empty()) button = buttons.front();
  }
  if (!button) {
    engine::Log("bot: the panel \"", panel->name(), "\" has no button to move on");
    return;
  }
  taps_->Aim(*button, taps_->HumanPause());
}

// A bot closes a full-screen ad once its close button shows, after a pause.
void Session::AimAdClose() {
  scenes::AdScreen* screen = scenes::AdScreen::instance;
  if (!screen || !BotPressesPanels()) return;
  engine::ui::Button* close = screen->visibleCloseButton();
  if (!close) {
    // The ad took the finger's aim: the scene's own button is aimed again.
    if (aimedAdClose_) {
      tapButton_ = {};
      aimedPanel_ = {};
    }
    aimedAdClose_ = false;
    return;
  }
  if (aimedAdClose_) return;
  aimedAdClose_ = true;
  taps_->Aim(*close, taps_->HumanPause());
}

bool Session::Finished() const {
  if (engine_->quitRequested()) return true;
  if (options_.until == "match-end" && matchEnded_) return true;
  if (options_.matches > 0 && matchesEnded_ >= options_.matches &&
      (!BotPressesPanels() || leftLastPanel_)) {
    return true;
  }
  return options_.seconds > 0 && engine_->time().unscaledTime >= options_.seconds - 1e-9;
}

void Session::Stop() {
  if (stopped_) return;
  stopped_ = true;
  // A run that could not start has no engine (and no trace or log file) to close.
  if (!engine_) return;
  engine_->Quit();
  engine::Log("tilefall stops at ", engine_->frameTime(), " s of game time");
  taps_.reset();
  engine_.reset();
  // Every queued analytics event is committed before the trace closes.
  platform::Analytics::SetProvider(nullptr);
  analytics_.reset();
  platform::Ads::SetService(nullptr);
  ads_.reset();
  platform::Attribution::SetProvider(nullptr);
  attribution_.reset();
  if (prefs_) prefs_->Checkpoint();
  engine::PlayerPrefs::SetInstance(nullptr);
  prefs_.reset();
  engine::Clock::Install(nullptr);
  engine::Trace::Close();
  engine::Trace::SetTimeSource(nullptr);
  engine::log::CloseFile();
}

Session::~Session() {
  Stop();
}

}  // namespace app
