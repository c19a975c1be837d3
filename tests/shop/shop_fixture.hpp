#pragma once
// A headless run of the game from its first scene to "MainMenu", with nobody tapping to play, its
// own data folder, and taps on the shop's buttons made through Input as a finger makes them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/rewards/shop_controller.hpp"
#include "game/rewards/shop_item.hpp"
#include "game/rewards/shop_tab.hpp"
#include "game/rewards/total_cash.hpp"
#include "game/state/manager_data.hpp"
#include "scenes/main_menu_scene.hpp"

namespace shop_test {

namespace fs = std::filesystem;
using TypePlayer = game::PlayerPrefsManager::TypePlayer;
using Status = game::PlayerPrefsManager::Status;
inline constexpr double kFrame = 1.0 / 60.0;

class ShopFixture : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::SetStderr(false); }
  void TearDown() override {
    engine::Trace::SetListener(nullptr);
    session.reset();
    fs::remove_all(dir);
    engine::log::SetStderr(true);
  }

  // The run; `ads` switches the local ad service on. Stored "RemoveAds" is 1 unless ads
  // are on, so the shop opens without an interstitial.
  void Start(std::optional<platform::LocalAdSettings> ads = std::nullopt, uint64_t seed = 7) {
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir;
    options.seed = seed;
    options.ads = ads;
    fs::remove_all(dir);
    session = app::Session::Start(options);
    ASSERT_TRUE(session);
    engine::Trace::SetListener([this](const engine::json::Value& e) {
      std::string ev = e.Find("ev")->AsString();
      if (ev == "press") presses.push_back(e.Find("button")->AsString());
      if (ev == "ad" && e.Find("format")->AsString() == "rewarded") {
        rewarded.push_back(e.Find("what")->AsString());
      }
      if (ev == "ad" && e.Find("format")->AsString() == "interstitial") {
        interstitial.push_back(e.Find("what")->AsString());
      }
      if (ev == "analytics" && e.Find("name")->AsString() == "skin_used") {
        if (const auto* skin = e.Find("params")->Find("skin_id")) wearing = skin->AsString();
      }
    });
    // The loading scene first (it starts the services), then "MainMenu".
    RunWhile([this] { return !Shown("ButtonShop"); }, 10);
    ASSERT_TRUE(Shown("ButtonShop"));
    Run(0.2);
    if (!ads) game::ManagerData::RemoveAds(1);
  }

  engine::Engine& engine() { return session->engine(); }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      engine().RunFrame(kFrame);
      session->AfterFrame();
    }
  }
  // Frames while `busy` holds, at most `limit` seconds.
  void RunWhile(const std::function<bool()>& busy, double limit) {
    for (int i = 0; i < static_cast<int>(limit * 60) && busy(); ++i)
      Run(kFrame);
  }

  // By name, shown or hidden.
  engine::GameObject* Lookup(const std::string& name) {
    for (const auto& o : engine().objects()) {
      if (o->name() == name && !o->isDestroyed()) return o.get();
    }
    return nullptr;
  }
  engine::GameObject& Object(const std::string& name) {
    engine::GameObject* o = Lookup(name);
    if (!o) ADD_FAILURE() << "no object " << name;
    return *o;
  }
  bool Shown(const std::string& name) {
    engine::GameObject* o = Lookup(name);
    return o && o->activeInHierarchy();
  }
  // A finger's tap on the centre of a shown button; fails when something else lies there.
  void Tap(const std::string& name) {
    engine::GameObject& o = Object(name);
    ASSERT_TRUE(o.activeInHierarchy()) << name << " is hidden";
    engine::Vector2 at = o.GetComponent<engine::ui::RectTransform>()->worldRect().center();
    auto* hit = engine::ui::UiSystem::Of(engine())->Raycast(at);
    ASSERT_TRUE(hit && hit->transform().IsChildOf(o.transform())) << "something lies over " << name;
    auto* input = engine::Input::Of(engine());
    input->PushPointer(engine::PointerEvent::Phase::Down, at);
    Run(2 * kFrame);
    input->PushPointer(engine::PointerEvent::Phase::Up, at);
    Run(2 * kFrame);
  }
  // Opens the shop from the main screen and waits for its cells to show.
  void OpenShop() {
    Tap("ButtonShop");
    RunWhile([this] { return !Shown("ShopPanel"); }, 12);
    ASSERT_TRUE(Shown("ShopPanel"));
    Run(0.6);
  }

  game::ShopController& Shop() { return *game::ShopController::instance; }
  game::ShopItem& Cell(const std::string& rarity, int id) {
    return *Object("Cell" + rarity + std::to_string(id)).GetComponent<game::ShopItem>();
  }
  game::ShopTab& Tab(const std::string& rarity) {
    return *Object("Tab" + rarity).GetComponent<game::ShopTab>();
  }
  // The skin last put on the character, as the analytics event names it ("Rare_1").
  const std::string& Wearing() const { return wearing; }
  static void Own(TypePlayer type, int id) {
    game::ManagerData::SetPlayerStatus(type, id, Status::Unlocked, id);
  }
  // Which of the four action buttons show, in their order.
  std::string Layout() {
    std::string out;
    for (const char* name : {"UnlockRandomButtonVideo", "UnlockCashRandomButton", "CashButtonVideo",
                             "UnlockButtonVideo"})
      out += Shown(name) ? '1' : '0';
    return out;
  }
  engine::Vector2 Place(const std::string& name) {
    return Object(name).GetComponent<engine::ui::RectTransform>()->anchoredPosition();
  }

  fs::path dir = fs::temp_directory_path() / ("tilefall_shop-" + std::to_string(getpid()));
  std::unique_ptr<app::Session> session;
  std::vector<std::string> presses;
  std::string wearing;
  // "ad" events of the rewarded and interstitial formats: "show", "refused", ...
  std::vector<std::string> rewarded, interstitial;
};

}  // namespace shop_test
