#include "app/session.hpp"

#include <chrono>
#include <iostream>
#include <optional>
#include <string>

#include "app/systems.hpp"
#include "bots/bot.hpp"
#include "engine/core/app_identity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/main_loop_work.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/button.hpp"
#include "engine/window/data_folder.hpp"
#include "engine/window/window_events.hpp"
#include "game/flow/tap_buttons.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/tester_panel.hpp"
#include "game/rewards/level_complete.hpp"
#include "game/services/rate_controller.hpp"
#include "game/state/manager_data.hpp"
#include "scenes/ad_screen.hpp"
#include "scenes/effects_overlay.hpp"
#include "scenes/game_assets.hpp"
#include "scenes/main_menu_tools.hpp"
#include "scenes/scenes.hpp"

namespace app {
namespace {

// The stored setting that names the remote configuration's source when no option does.
constexpr std::string_view kRemoteConfigSourceKey = "RemoteConfigSource";
// Seconds an automatic player waits after the rating panel has settled before closing it.
constexpr double kSettleMargin = 0.05;

// Mixed into the seed for the ad service's own stream.
constexpr uint64_t kAdStream = 0x6164730000000000ull;
// Salt of the bot's own stream for its choices on the level-complete panel.
constexpr uint64_t kRewardChoiceStream = 0x7265776172640000ull;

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
  const bool ownFolders = options_.dataDir.empty();
  engine::GameFolders folders =
      ownFolders ? engine::DefaultFolders() : engine::FoldersIn(options_.dataDir);
  options_.dataDir = folders.data;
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
  OpenFolders(folders, ownFolders);
  // The art starts first, so it is generated or read while the rest opens.
  scenes::GameAssets& assets =
      scenes::GameAssets::Start(*engine_, folders.cache / "art-library.bin");
  // Without threads the art is made between frames: a window keeps drawing the loading
  // scene meanwhile. Frames of set lengths wait for it at the menu, as with threads.
  assets.holdLoading = engine::kWithoutThreads && options_.pacedFrames;
  if (options_.headless) {
    engine::Log("the clock starts at ", engine::Clock::FormatUtc(options_.clock),
                " and moves with game time");
  } else if (options_.clock != kHeadlessClockStart) {
    engine::Log("--clock applies to headless runs; the window keeps the real clock");
  }
  TakeDataFolder();
  prefs_ = memoryOnly_ ? engine::PlayerPrefs::InMemoryInsteadOfFile()
                       : engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(options_.dataDir));
  engine::PlayerPrefs::SetInstance(prefs_.get());
  engine_->AddSystem(std::make_unique<CheckpointAtSceneLoads>(*prefs_));
  analytics_ = memoryOnly_ ? std::make_unique<platform::LocalAnalytics>()
                           : platform::LocalAnalytics::OpenIn(options_.dataDir);
  platform::Analytics::SetProvider(analytics_.get());
  if (options_.level) game::ManagerData::Level(*options_.level);
  StartAds();
  StartServices();

  InstallSystems(*engine_, options_);
  // After Input: a bot's pointer events reach the game at the next frame, as a finger's.
  if (auto bot = bots::MakeBot(options_.bot, *engine_)) engine_->AddSystem(std::move(bot));
  taps_ = std::make_unique<PointerTaps>(*engine_);
  taps_->Seed(options_.seed);
  if (BotPressesPanels()) {
    rewardChoice_ =
        std::make_unique<bots::RewardPanelChoice>(engine_->random().Split(kRewardChoiceStream));
  }
  scenes::RegisterScenes(*engine_);
  scenes::EffectsOverlay::Install(*engine_, options_.fps);
  game::ToolTestSwitch::Install(*engine_, options_.dev || options_.testTool, options_.testTool);
  if (ads_) scenes::AdScreen::Install(*engine_, *ads_);
  std::string first = options_.scene.empty() ? scenes::FirstSceneName() : options_.scene;
  if (!engine_->scenes().Has(first)) {
    engine::Log("no scene named \"", first, "\"; starting in \"", scenes::FirstSceneName(), "\"");
    first = scenes::FirstSceneName();
  }
  engine_->LoadSceneNow(first);
  return true;
}

// The log file first, so its first line names the version; a folder that cannot be used
// is reported and the run goes on with what lives in memory.
void Session::OpenFolders(const engine::GameFolders& folders, bool ownFolders) {
  const bool oneFolder = folders.state == folders.data;
  std::optional<std::string> stateProblem =
      engine::PrepareFolder(folders.state, oneFolder ? "data" : "log");
  if (!stateProblem) engine::log::OpenFile(folders.logFile());
  engine::Log("tilefall ", engine::kAppVersion, " starts: seed ", options_.seed, ", data in ",
              folders.data.string(), ", log in ", folders.state.string());
  if (stateProblem && !oneFolder) engine::Log(*stateProblem, "; the log goes to stderr only");
  std::optional<std::string> dataProblem =
      oneFolder ? stateProblem : engine::PrepareFolder(folders.data, "data");
  if (dataProblem) {
    engine::Log(*dataProblem,
                "; settings and records are kept in memory for this run and nothing is saved",
                oneFolder ? ", the log goes to stderr only" : "");
  } else if (ownFolders) {
    engine::MoveDoubledFolder(folders.data);
  }
}

// One run per data folder: a second one keeps its settings and records in memory rather
// than share the files and their session numbers with the first.
void Session::TakeDataFolder() {
  if (!engine::StorageLasts()) {
    memoryOnly_ = true;
    engine::Log(
        "the browser keeps no storage for this page; settings and records are kept in"
        " memory for this run and nothing is saved");
    return;
  }
  folderLock_ = engine::FolderLock::Take(options_.dataDir, sharedFolder_);
  memoryOnly_ = sharedFolder_;
  if (!sharedFolder_) return;
  engine::Log("the data folder ", options_.dataDir.string(),
              " is in use by another run; settings and records are kept in memory for this run"
              " and nothing is saved");
}

// The local ad and attribution services. Their draws come from a stream of their own.
void Session::StartAds() {
  attribution_ = memoryOnly_ ? std::make_unique<platform::LocalAttribution>()
                             : platform::LocalAttribution::OpenIn(options_.dataDir);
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

// The local service platform. A headless run takes each fetch's answer at its due moment
// of game time, waiting for the worker if need be; a window never waits for it.
void Session::StartServices() {
  platform::LocalServiceSettings settings;
  settings.available = options_.servicesAvailable;
  settings.source = options_.remoteConfig.empty() ? prefs_->GetString(kRemoteConfigSourceKey)
                                                  : options_.remoteConfig;
  settings.minimumFetchInterval = options_.fetchInterval;
  settings.cacheFile = options_.dataDir / "remote_config.json";
  settings.waitForWorker = options_.headless;
  engine::LogDebug("services: ", settings.available ? "available" : "unavailable",
                   ", remote configuration from ",
                   settings.source.empty() ? "nowhere" : settings.source, ", fetches at least ",
                   settings.minimumFetchInterval, " s apart");
  services_ = std::make_unique<platform::LocalServicePlatform>(std::move(settings));
  platform::Services::SetPlatform(services_.get());
}

void Session::AfterFrame() {
  // Settings the file could not take are offered to it again, without waiting for it.
  if (prefs_ && prefs_->hasUnsaved()) prefs_->SaveUnsaved();
  WatchMatchEnd();
  PlayFocusLosses();
  // Nobody taps a window that has lost the focus.
  if (taps_ && !focusLost_) {
    AimTapToPlay();
    AimPanelButton();
    AimAdClose();
    taps_->AfterFrame();
  }
  // The frame's events reach the file now: a killed run loses at most this frame.
  engine::Trace::Flush();
}

// The focus-loss windows of the options, in real run time, one after the other: the focus
// lost, or the window minimised (the app off the screen).
void Session::PlayFocusLosses() {
  if (focusLoss_ >= options_.focusLosses.size()) return;
  const FocusLoss& loss = options_.focusLosses[focusLoss_];
  const auto reason =
      loss.minimised ? engine::Engine::PauseReason::Background : engine::Engine::PauseReason::Focus;
  const double now = engine_->time().unscaledTime + 1e-9;
  if (!focusLost_ && now >= loss.at) {
    focusLost_ = true;
    engine::PauseApp(*engine_, reason, true);
  } else if (focusLost_ && now >= loss.at + loss.seconds) {
    focusLost_ = false;
    engine::PauseApp(*engine_, reason, false);
    ++focusLoss_;
  }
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
  if (AimRateClose()) return;
  auto ref = tap->ref();
  if (ref == tapButton_) return;
  tapButton_ = ref;
  if (auto* button = tap->GetComponent<engine::ui::Button>()) {
    double now = engine_->time().unscaledTime, delay = options_.tapAt;
    if (tapInterrupted_) {
      delay = std::max(0.0, options_.tapAt - (now - tapAimedAt_));
    } else {
      tapAimedAt_ = now;
    }
    tapInterrupted_ = false;
    taps_->Aim(*button, delay);
  } else {
    engine::Log("tap to play: the button has no Button to press");
  }
}

// An automatic player leaves the rating prompt by its close button once the panel has
// settled; the tap to play then comes when it would have come without the prompt. True
// while the prompt is up.
bool Session::AimRateClose() {
  game::RateController* rate = game::RateController::instance;
  engine::GameObject* panel = rate ? rate->RatePanel : nullptr;
  if (!panel || !panel->activeInHierarchy()) return false;
  if (tapButton_) {
    tapInterrupted_ = true;
    tapButton_ = {};
  }
  // A full-screen ad over the prompt is closed first.
  if (scenes::AdScreen* screen = scenes::AdScreen::instance;
      screen && screen->visibleCloseButton()) {
    return true;
  }
  engine::ui::Button* close = nullptr;
  for (auto* b : panel->GetComponentsInChildren<engine::ui::Button>(true)) {
    if (b->gameObject().name() == scenes::kRateCloseButton) close = b;
  }
  if (!close || taps_->target() == close) return true;
  // Pressed once the panel has stopped growing, so the button holds still under the finger.
  taps_->Aim(*close, game::RateController::kOpenSeconds + game::RateController::kSettleSeconds +
                         kSettleMargin);
  return true;
}

// A bot moves on from an end panel: the replay (or next) button, after a pause.
void Session::AimPanelButton() {
  game::GamePlayController* controller = game::GamePlayController::instance;
  if (!controller || !BotPressesPanels()) return;
  engine::GameObject* panel = nullptr;
  for (engine::GameObject* p : {controller->LevelComplete, controller->LevelFailed}) {
    if (p && p->activeInHierarchy()) panel = p;
  }
  if (panel && rewardChoice_ && panel->GetComponent<game::LevelComplete>()) {
    AimRewardPanel(*panel);
    return;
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

// A bot on the level-complete panel presses a button of its choice; when the panel is still
// up a while after that press (an ad that was not ready), it presses another.
void Session::AimRewardPanel(engine::GameObject& panel) {
  double now = engine_->time().unscaledTime;
  if (!(panel.ref() == rewardPanel_)) {
    rewardPanel_ = panel.ref();
    rewardChoice_->NewPanel();
    rewardPressed_ = false;
  }
  if (ads_ && ads_->presented()) {
    rewardBusyAt_ = now;
    return;
  }
  const engine::ui::Button* aimed = taps_->idle() ? nullptr : taps_->target();
  if (aimed && bots::RewardPanelChoice::Pressable(*aimed)) {
    rewardBusyAt_ = now;  // still waiting for (or pressing) a button that can be pressed
    return;
  }
  // A chosen button that went away (the earned-skin area took the normal one's place) is
  // replaced at once; otherwise a press that led nowhere gets another after a while.
  bool chosenGone = aimed && aimed->transform().IsChildOf(panel.transform());
  if (rewardPressed_ && !chosenGone && now - rewardBusyAt_ < kRewardRetry) return;
  engine::ui::Button* button = rewardChoice_->Choose(panel);
  if (!button) return;

  rewardPressed_ = true;
  rewardBusyAt_ = now;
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
  platform::Services::SetPlatform(nullptr);
  services_.reset();
  platform::Attribution::SetProvider(nullptr);
  attribution_.reset();
  if (prefs_) prefs_->Checkpoint();
  engine::PlayerPrefs::SetInstance(nullptr);
  prefs_.reset();
  folderLock_.reset();
  engine::Clock::Install(nullptr);
  engine::Trace::Close();
  engine::Trace::SetTimeSource(nullptr);
  engine::log::CloseFile();
}

Session::~Session() {
  Stop();
}

}  // namespace app
