/*
 * Puts up the loading screen together with the service objects. The assets come first, because the
 * bar's picture, the level data for the remote config and the progress callbacks all draw on them.
 * A service object is made only where no instance exists yet, then a canvas with a title, a text
 * and two stacked bars is laid out. The game's LoadingScene component gets the upper bar and
 * callbacks that ask the assets how far they are.
 */
#include "scenes/loading_scene.hpp"

#include "engine/ui/canvas.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/services/firebase_controller.hpp"
#include "game/services/remote_config_controller.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/startup/init_game.hpp"
#include "game/startup/loading_scene.hpp"
#include "scenes/game_assets.hpp"
#include "scenes/main_menu_flow.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::Vector2;

// ---- scene values (reference units of the 1080 x 1920 canvas) ------------------
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kBackground = Color::FromBytes(86, 74, 186);
constexpr Color kTitleColor = Color::FromBytes(255, 196, 40);
constexpr Color kTextColor = Color::FromBytes(255, 255, 255);
constexpr Color kTrackColor = Color::FromBytes(40, 30, 90, 200);
constexpr Color kBarColor = Color::FromBytes(255, 196, 40);
constexpr Vector2 kTitlePosition{0, 260};
constexpr Vector2 kTitleSize{1000, 240};
constexpr float kTitleFont = 190;
constexpr Vector2 kTextPosition{0, -330};
constexpr Vector2 kTextSize{800, 90};
constexpr float kTextFont = 56;
constexpr Vector2 kBarPosition{0, -440};
constexpr Vector2 kTrackSize{780, 84};
// Smaller than the track by 24 units each way, which leaves a rim of 12 around the bar.
constexpr Vector2 kBarSize{756, 60};
// Must stay under half the bar's height, or the top and bottom borders meet: 28 + 28 leaves 4 of
// the bar's 60 units to stretch.
constexpr float kBarBorder = 28;

engine::ui::Image& Bar(engine::Engine& e, const GameAssets& assets, engine::Transform& canvas,
                       const char* name, Vector2 size, Color color) {
  auto& image =
      flow_ui::Picture(e, canvas, name, assets.art.panel, kCentre, kBarPosition, size, color);
  image.border = {kBarBorder, kBarBorder, kBarBorder, kBarBorder};
  image.type = engine::ui::ImageType::Sliced;
  return image;
}

}  // namespace

void BuildLoadingScene(engine::Engine& engine) {
  GameAssets& assets = GameAssets::ForLoading(engine);
  // These checks keep a second build of the scene from adding another copy of a service that is
  // still alive.
  if (!game::InitGame::instance) {
    engine.CreateObject("InitGame").AddComponent<game::InitGame>();
  }
  if (!game::AdmobController::instance) {
    engine.CreateObject("AdmobController").AddComponent<game::AdmobController>();
  }
  if (!game::AnalyticsController::instance) {
    engine.CreateObject("AnalyticsController").AddComponent<game::AnalyticsController>();
  }
  // Switches analytics on once the services' dependency check has passed.
  if (!game::FirebaseController::instance) {
    engine.CreateObject("FirebaseController").AddComponent<game::FirebaseController>();
  }
  if (!game::RemoteConfigController::instance) {
    // The component keeps a pointer into the assets, so the assets must outlive it.
    engine.CreateObject("RemoteConfigController")
        .AddComponent<game::RemoteConfigController>()
        .gameConfigData = &assets.levels;
  }
  engine::GameObject& canvasObject = engine.CreateObject("Canvas");
  canvasObject.AddComponent<engine::ui::Canvas>().screenMatchMode =
      engine::ui::ScreenMatchMode::Expand;
  canvasObject.AddComponent<engine::ui::RectTransform>();
  engine::Transform& canvas = canvasObject.transform();

  UiFill(engine, "Background", canvas).gameObject().AddComponent<engine::ui::Image>().color =
      kBackground;
  flow_ui::Label(engine, canvas, "tilefall", kCentre, kTitlePosition, kTitleSize, kTitleFont,
                 kTitleColor);
  flow_ui::Label(engine, canvas, "LOADING...", kCentre, kTextPosition, kTextSize, kTextFont,
                 kTextColor);
  // Made before the bar, which then lies over it.
  Bar(engine, assets, canvas, "Track", kTrackSize, kTrackColor);
  auto& process = Bar(engine, assets, canvas, "Process", kBarSize, kBarColor);
  // Replaces the Sliced type that Bar has set, since the fill amount works on a Filled image.
  process.type = engine::ui::ImageType::Filled;
  process.fillMethod = engine::FillMethod::Horizontal;
  process.SetFillAmount(0);

  auto& loading = engine.CreateObject("LoadingScene").AddComponent<game::LoadingScene>();
  loading.Process = &process;
  // assets is itself a reference, so the capture binds the GameAssets object and stays valid after
  // this function returns, for as long as the assets live.
  loading.progress = [&assets] { return assets.LoadProgress(); };
  if (assets.holdLoading) loading.ready = [&assets] { return assets.ReadyForMenu(); };
}

}  // namespace scenes
