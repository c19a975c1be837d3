#include "app/session.hpp"

#include <SDL.h>

#include <chrono>
#include <iostream>
#include <system_error>

#include "app/systems.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/button.hpp"
#include "game/flow/tap_buttons.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/state/manager_data.hpp"
#include "scenes/scenes.hpp"

namespace app {
namespace {

// Settings reach the main database file between scenes, never inside a frame.
class CheckpointAtSceneLoads : public engine::EngineSystem {
 public:
  explicit CheckpointAtSceneLoads(engine::PlayerPrefs& prefs) : prefs_(prefs) {}
  void OnSceneUnloaded() override { prefs_.Checkpoint(); }

 private:
  engine::PlayerPrefs& prefs_;
};

}  // namespace

std::filesystem::path DefaultDataDir() {
  char* path = SDL_GetPrefPath("tilefall", "tilefall");
  if (!path) return std::filesystem::current_path() / "tilefall-data";
  std::filesystem::path out(path);
  SDL_free(path);
  return out;
}

std::unique_ptr<Session> Session::Start(const RunOptions& options) {
  std::unique_ptr<Session> session(new Session(options));
  if (!session->Open()) return nullptr;
  return session;
}

bool Session::Open() {
  if (options_.dataDir.empty()) options_.dataDir = DefaultDataDir();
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
  engine::Clock::Install(&engine_->clock());
  engine::Trace::SetTimeSource([e = engine_.get()] { return e->frameTime(); });
  if (!options_.tracePath.empty() && !engine::Trace::Open(options_.tracePath)) {
    std::cerr << "cannot write the trace file " << options_.tracePath << "\n";
    return false;
  }
  engine::log::OpenFile(options_.dataDir / "tilefall.log");
  engine::Log("tilefall starts: seed ", options_.seed, ", data in ", options_.dataDir.string());
  prefs_ = engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(options_.dataDir));
  engine::PlayerPrefs::SetInstance(prefs_.get());
  engine_->AddSystem(std::make_unique<CheckpointAtSceneLoads>(*prefs_));
  if (options_.level) game::ManagerData::Level(*options_.level);

  InstallSystems(*engine_, options_);
  scenes::RegisterScenes(*engine_);
  std::string first = options_.scene.empty() ? scenes::FirstSceneName() : options_.scene;
  if (!engine_->scenes().Has(first)) {
    engine::Log("no scene named \"", first, "\"; starting in \"", scenes::FirstSceneName(), "\"");
    first = scenes::FirstSceneName();
  }
  engine_->LoadSceneNow(first);
  return true;
}

void Session::AfterFrame() {
  if (auto* controller = game::GamePlayController::instance) {
    auto shown = [](engine::GameObject* panel) { return panel && panel->activeInHierarchy(); };
    if (shown(controller->LevelComplete) || shown(controller->LevelFailed)) matchEnded_ = true;
  }
  game::ButtonTapToPlay* tap = game::ButtonTapToPlay::instance;
  if (!tap || options_.tapAt < 0) return;
  double now = engine_->frameTime();
  if (tap != tapButton_) {
    tapButton_ = tap;
    tapButtonSince_ = now;
  }
  if (now - tapButtonSince_ + 1e-9 < options_.tapAt || !tap->gameObject().activeInHierarchy())
    return;
  if (auto* button = tap->GetComponent<engine::ui::Button>()) {
    button->Press();
  } else {
    tap->TapToPlay();
  }
}

bool Session::Finished() const {
  if (engine_->quitRequested()) return true;
  if (options_.until == "match-end" && matchEnded_) return true;
  return options_.seconds > 0 && engine_->time().unscaledTime >= options_.seconds - 1e-9;
}

void Session::Stop() {
  if (stopped_) return;
  stopped_ = true;
  engine_->Quit();
  engine::Log("tilefall stops at ", engine_->frameTime(), " s of game time");
  engine_.reset();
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
