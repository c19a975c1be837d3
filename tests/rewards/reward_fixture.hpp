/*
 * Swaps the engine's process-wide services (settings, clock, trace listener, ad service) for
 * controlled ones around each test and takes them out again afterwards. A test fills data, calls
 * StartAds if it needs ads, then Build and Open, and presses things through the raw pointers that
 * Build fills in. Time moves only when frames are run, so delays can be checked to within a frame.
 * What the game does comes back as trace events in events, which Count searches, and as cash in
 * the stored settings. Table tests call Reset between rows to get a fresh state.
 */
#pragma once
// A headless engine with stored settings in memory, one canvas and a level-complete panel
// built the way the scene builds it, but small: the skin-progress area, the normal area
// with its three buttons and the spin wheel, the earned-skin area, the cash counter and the
// cash effect. Collects the trace's pref writes, analytics names and ad events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/rewards/cash_effect.hpp"
#include "game/rewards/level_complete.hpp"
#include "game/rewards/level_reward_data.hpp"
#include "game/rewards/number_text.hpp"
#include "game/rewards/reward_normal.hpp"
#include "game/rewards/spin_controller.hpp"
#include "game/rewards/total_cash.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/shared/popup_effect.hpp"
#include "game/state/manager_data.hpp"
#include "platform/local_ads.hpp"
#include "support/engine_with_systems.hpp"

namespace rewards_test {

using engine::ui::RectTransform;
using game::ManagerData;
using Type = game::PlayerPrefsManager::TypePlayer;
using Status = game::PlayerPrefsManager::Status;

inline constexpr double kFrame = 1.0 / 60;
inline constexpr int64_t kStart = 639'079'344'000'000'000;  // 2026-03-01 12:00 UTC

// step is what one stored progress write adds, and a skin is earned at 100, so a step of 20 needs
// five of them. The fields not set here keep their defaults.
inline game::LevelReward Entry(Type type, int id, float step) {
  game::LevelReward r;
  r.PlayerType = type;
  r.id = id;
  r.processValue = step;
  return r;
}

// The object and component pointers are borrowed from the engine. Those set by Build are stale
// after TearDown or Reset until Build runs again; canvas is renewed by SetUp.
class RewardFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetStderr(false);
    // A store that is already there is kept, so only a null prefs gives empty settings. Reset
    // relies on this.
    if (!prefs) prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::kMemory);
    engine::PlayerPrefs::SetInstance(prefs.get());
    // Clock time starts at kStart and advances with the frames, so results don't depend on the
    // machine's date or speed.
    engine.clock().FollowGameTime(engine.time(), kStart);
    engine::Clock::Install(&engine.clock());
    engine.scenes().Register("MainMenu", [](engine::Engine& e) { e.CreateObject("Next"); });
    // The listener holds this fixture's address, so TearDown has to remove it before the fixture
    // dies.
    engine::Trace::SetListener([this](const engine::json::Value& e) { events.push_back(e); });
    canvas = &Made("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
  }
  void TearDown() override {
    for (auto& ref : made_) {
      // An object that has already gone, for instance with a scene change, gives null here and is
      // skipped.
      if (engine::GameObject* o = ref.Get()) engine.Destroy(*o);
    }
    made_.clear();
    // This frame runs while the listener, ad service, clock and settings are still installed, so
    // anything the destroyed objects do in it still finds them. Clearing the services first would
    // take that away.
    engine.RunFrame(kFrame);
    engine::Trace::SetListener(nullptr);
    platform::Ads::SetService(nullptr);
    engine::Clock::Install(nullptr);
    engine::PlayerPrefs::SetInstance(nullptr);
    engine::log::SetStderr(true);
  }

  // A fresh case of a table on the same engine: the last one's objects and settings go.
  void Reset() {
    // The order matters: TearDown's last frame still uses the settings and may add events, so the
    // store and the events are dropped only after it. SetUp then opens an empty store because
    // prefs is null. data is kept, and the ad service is uninstalled until StartAds makes another.
    TearDown();
    prefs.reset();
    events.clear();
    SetUp();
  }
  // Use this for objects without a parent: it records them in made_, which is the list TearDown
  // destroys.
  engine::GameObject& Made(const std::string& name) {
    engine::GameObject& o = engine.CreateObject(name);
    made_.push_back(o.ref());
    return o;
  }

  // Not recorded in made_, because the object hangs under a parent and goes when TearDown destroys
  // the root above it.
  RectTransform& Rect(const std::string& name, engine::Transform& parent) {
    return engine::ui::CreateUiObject(engine, name, &parent);
  }
  engine::ui::Button& Button(const std::string& name, engine::Transform& parent) {
    RectTransform& r = Rect(name, parent);
    r.gameObject().AddComponent<engine::ui::Image>();
    return r.gameObject().AddComponent<engine::ui::Button>();
  }
  engine::ui::Text& Text(const std::string& name, engine::Transform& parent) {
    return Rect(name, parent).gameObject().AddComponent<engine::ui::Text>();
  }

  // Ads through the real local service, the controller as a run makes it.
  void StartAds(platform::LocalAdSettings settings) {
    // Call this before opening the panel. The service is installed before the controller is added,
    // so the controller finds it from its first frame.
    service = std::make_unique<platform::LocalAdService>(settings);
    platform::Ads::SetService(service.get());
    engine::GameObject& holder = Made("Ads");
    holder.AddComponent<game::AnalyticsController>().InitAnalytic();
    auto& ads = holder.AddComponent<game::AdmobController>();
    Made("Popup").AddComponent<game::PopupEffect>().popupEffect = {
        "Popup", [](engine::Engine& e) -> engine::GameObject& {
          RectTransform& r = engine::ui::CreateUiObject(e, "Popup", nullptr);
          engine::ui::CreateUiObject(e, "Text", &r.transform())
              .gameObject()
              .AddComponent<engine::ui::Text>();
          return r.gameObject();
        }};
    // Both waits outlast the service's latency by 0.2 s, so a request made just before has had its
    // answer by the time the test goes on.
    Run(settings.latency + 0.2);
    ads.LoadFirstTimeInGamePlay();
    Run(settings.latency + 0.2);
  }

  // The panel, hidden; Open() shows it and so runs its creation.
  void Build() {
    engine::Transform& c = canvas->transform();
    root = &Rect("LevelComplete", c).gameObject();
    root->SetActive(false);  // its parts wake when it is first shown, as in the scene
    complete = &root->AddComponent<game::LevelComplete>();
    // Points at the fixture's own list, so later changes to data are seen by the panel too.
    complete->levelRewardData = &data;
    engine::Transform& r = root->transform();
    RectTransform& progress = Rect("RewardPanel", r);
    complete->RewardPanel = &progress.gameObject();
    complete->imgRewrad =
        &Rect("imgRewrad", progress.transform()).gameObject().AddComponent<engine::ui::Image>();
    bar = &Rect("imgRewardProcess", progress.transform())
               .gameObject()
               .AddComponent<engine::ui::Image>();
    complete->imgRewardProcess = bar;
    complete->textProcess = &Text("textProcess", progress.transform());
    RectTransform& normalArea = Rect("RewardNormalPanel", r);
    complete->RewardNormalPanel = &normalArea.gameObject();
    normal = &normalArea.gameObject().AddComponent<game::RewardNormal>();
    RectTransform& wheel = Rect("SpinWheel", normalArea.transform());
    spin = &wheel.gameObject().AddComponent<game::SpinController>();
    spin->maxValue = 75;
    spin->arrow = &Rect("Arrow", wheel.transform());
    spin->textRewardCash = &Text("textRewardCash", wheel.transform());
    normal->spinController = spin;
    normal->Spin = &Button("ButtonSpin", wheel.transform());
    spin->ButtonSpin = normal->Spin->GetComponent<RectTransform>();
    normal->WatchVideo = &Button("ButtonSpinVideo", normalArea.transform());
    normal->ButtonNextLevel = &Button("ButtonClaimCash", normalArea.transform());
    complete->rewardNormal = normal;
    RectTransform& earned = Rect("RewardCompletePanel", r);
    complete->RewardCompletePanel = &earned.gameObject();
    auto& take = Button("ButtonTakeSkin", earned.transform());
    complete->WatchVideoGetAllPanel = take.GetComponent<RectTransform>();
    complete->Loseit = &Button("ButtonLoseIt", earned.transform()).gameObject();
    earned.gameObject().SetActive(false);
    RectTransform& counterRect = Rect("TotalCash", r);
    counter = &counterRect.gameObject().AddComponent<game::TotalCash>();
    counter->textCash = &Text("textCash", counterRect.transform());
    // Panel and wheel share one counter and one cash parent, so either way of paying shows up in
    // the same place.
    complete->totalCash = spin->totalCash = counter;
    complete->parentCash = spin->parentCash = &counterRect.transform();
    complete->StartPos = &normal->ButtonNextLevel->transform();
    complete->StartPosAllRewardComplete = &take.transform();
    spin->StartPos = &normal->WatchVideo->transform();
    cash = &Made("CashEffect").AddComponent<game::CashEffect>();
    cash->PrefabCash = {"Cash", [](engine::Engine& e) -> engine::GameObject& {
                          RectTransform& rect = engine::ui::CreateUiObject(e, "Cash", nullptr);
                          rect.gameObject().AddComponent<engine::ui::Image>();
                          return rect.gameObject();
                        }};
    // The panel is still hidden in this frame, so the canvas and the cash effect get a frame of
    // their own before Open wakes the panel's parts.
    engine.RunFrame(kFrame);
  }
  void Open() {
    root->SetActive(true);
    engine.RunFrame(kFrame);
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so a product that falls just short of an
    // integer loses none: 1.45 s gives 87 frames and 0.1 s gives 6.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
      engine.RunFrame(kFrame);
  }
  // Without a field every event of the kind counts; with one, the event must have that field and
  // its text must equal is. Count("ad", "what", "show") gives the number of ads shown. Each event
  // is expected to carry "ev".
  int Count(const std::string& ev, const std::string& field = "",
            const std::string& is = "") const {
    int n = 0;
    for (const auto& e : events) {
      if (e.Find("ev")->AsString() != ev) continue;
      n += field.empty() || (e.Find(field) && e.Find(field)->AsString() == is);
    }
    return n;
  }
  bool Loaded() const { return engine.Find("Next") != nullptr; }

  // Declared first and so destroyed last, after the settings and the ad service. By then TearDown
  // has already uninstalled both.
  test_support::EngineWithSystems engine;
  std::unique_ptr<engine::PlayerPrefs> prefs;
  std::unique_ptr<platform::LocalAdService> service;
  std::vector<engine::json::Value> events;
  engine::GameObject* canvas = nullptr;
  game::LevelRewardData data;
  engine::GameObject* root = nullptr;
  game::LevelComplete* complete = nullptr;
  game::RewardNormal* normal = nullptr;
  game::SpinController* spin = nullptr;
  game::TotalCash* counter = nullptr;
  game::CashEffect* cash = nullptr;
  engine::ui::Image* bar = nullptr;

 private:
  // Refs instead of pointers, since the game may destroy an object before TearDown reaches it.
  std::vector<engine::Ref<engine::GameObject>> made_;
};

}  // namespace rewards_test
