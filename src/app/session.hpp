#pragma once
// One run of the game, shared by the headless and the windowed runner: the data
// folder, the log file, the trace, the engine with its systems and scenes.
#include <memory>
#include <optional>

#include "app/frame_times.hpp"
#include "app/options.hpp"
#include "app/pointer_taps.hpp"
#include "bots/reward_panel_choice.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/folder_lock.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/window/data_folder.hpp"
#include "platform/analytics.hpp"
#include "platform/attribution.hpp"
#include "platform/local_ads.hpp"
#include "platform/local_services.hpp"

namespace app {

class Session {
 public:
  // Null, with a message on stderr, when the run cannot start (the trace cannot be written).
  // A data folder that cannot be used leaves the settings in memory, saying so.
  static std::unique_ptr<Session> Start(const RunOptions& options);
  ~Session();

  engine::Engine& engine() { return *engine_; }
  const RunOptions& options() const { return options_; }
  // True once the run should stop: the time limit, a quit request or the end condition.
  bool Finished() const;
  // One engine frame of `gap` seconds, timed when --frame-times asks.
  void RunFrame(double gap);
  // After each frame: the automatic tap, and the end condition.
  void AfterFrame();
  // App quit: the quit hooks run, then everything closes.
  void Stop();

 private:
  void StartAds();
  void StartServices();
  void AimAdClose();
  void PlayFocusLosses();
  explicit Session(const RunOptions& options) : options_(options) {}
  bool Open();
  void OpenFolders(const engine::GameFolders& folders, bool ownFolders);
  void TakeDataFolder();
  void WatchMatchEnd();
  void DrawQuitAfterLoss();
  void AimTapToPlay();
  void AimPanelButton();
  void AimRewardPanel(engine::GameObject& panel);
  bool AimRateClose();
  bool BotPressesPanels() const { return options_.bot != "none"; }

  RunOptions options_;
  std::unique_ptr<engine::FolderLock> folderLock_;
  bool sharedFolder_ = false;  // another run holds the data folder
  bool memoryOnly_ = false;    // nothing is written: a shared folder or no lasting storage
  std::unique_ptr<engine::PlayerPrefs> prefs_;
  std::unique_ptr<platform::LocalAnalytics> analytics_;
  std::unique_ptr<platform::LocalAttribution> attribution_;
  std::unique_ptr<platform::LocalAdService> ads_;
  std::unique_ptr<platform::LocalServicePlatform> services_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<FrameTimes> frameTimes_;
  bool stopped_ = false;
  bool matchEnded_ = false;
  // Automatic presses: tap to play, and a bot's press on an end panel's button.
  std::unique_ptr<PointerTaps> taps_;
  bool aimedAdClose_ = false;
  // A bot on the level-complete panel: which button next, and when the panel last saw a
  // press or an ad (unscaled seconds), so a press that led nowhere is followed by another.
  std::unique_ptr<bots::RewardPanelChoice> rewardChoice_;
  engine::Ref<engine::GameObject> rewardPanel_;
  double rewardBusyAt_ = 0;
  bool rewardPressed_ = false;
  static constexpr double kRewardRetry = 2.5;
  engine::Ref<engine::Component> tapButton_;
  engine::Ref<engine::GameObject> aimedPanel_;
  // The rating prompt over the menu: closed first, and the tap to play keeps its moment.
  double tapAimedAt_ = 0;
  bool tapInterrupted_ = false;
  // Matches whose end panel opened, and whether the scene after the last one is up.
  engine::Ref<engine::Component> matchController_;
  bool matchCounted_ = false;
  int matchesEnded_ = 0;
  bool leftLastPanel_ = false;
  // --quit-after-loss: the draws of its own stream, and whether a lost match ended the run.
  std::optional<engine::Random> quitDraws_;
  bool quitAfterLoss_ = false;
  // The --focus-loss window under way, as an index into the options' list.
  size_t focusLoss_ = 0;
  bool focusLost_ = false;
};

}  // namespace app
