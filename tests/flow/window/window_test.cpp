// The game's first screens in a real window (run under xvfb-run): the main menu with
// the settings fanned out by a tap on the gear, the tutorial's first screen with the
// controls, its second screen with the arrow over the safe tile, and the pause panel over
// a match, the push-off hint over an opponent left on the tutorial's tile, and the art's
// textures uploaded with their mipmaps once. Saves menu_settings.png,
// tutorial_controls.png, tutorial_arrow.png, tutorial-push-off.png and pause_panel.png.
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/characters/enemy_states.hpp"
#include "game/characters/player_controller.hpp"
#include "game/flow/pause_menu.hpp"
#include "game/flow/settings_menu.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/level.hpp"
#include "game/match/tile_map.hpp"
#include "game/match/tutorial.hpp"
#include "scenes/game_assets.hpp"
#include "support/gl_window_session.hpp"

namespace {

class FlowWindow : public test_support::GlWindowSession {
 protected:
  void Start(double tapAt, int level = 1) {
    app::RunOptions options;
    options.seed = 12;
    options.level = level;
    options.tapAt = tapAt;
    StartSession(options);
  }
  void Shot(const std::string& name) { GlWindowSession::Shot(name, "FLOW_SHOT_DIR"); }
};

TEST_F(FlowWindow, MainMenuWithTheSettingsFannedOut) {
  Start(-1);
  Run(1.0);
  engine::GameObject* holder = session->engine().Find("SettingsMenu");
  ASSERT_TRUE(holder);
  auto* menu = holder->GetComponent<game::SettingsMenu>();
  Tap(*menu->mainButton);
  ASSERT_TRUE(menu->isExpanded);
  Run(0.8);
  Shot("menu_settings.png");
}

// The art is uploaded over the loading frames and at the menu: each picture once, its
// mipmaps made once, and nothing made again in later frames. The late pictures (praise
// words, skin portraits) hold a placeholder at the menu and are uploaded once more when
// they arrive.
TEST_F(FlowWindow, ArtTexturesAreUploadedWithTheirMipmapsOnce) {
  Start(-1);
  Run(1.0);
  scenes::GameAssets& assets = scenes::GameAssets::Get(session->engine());
  assets.WaitForLateArt();
  const scenes::UploadedArt& art = assets.art;
  std::vector<engine::Texture> textures = {art.joystickBase, art.particle, art.panel, art.coin};
  for (const auto* list : {&art.billboardPictures, &art.floorPictures, &art.countdown})
    textures.insert(textures.end(), list->begin(), list->end());
  for (const scenes::PlatformArt& p : art.platforms)
    textures.push_back(p.top);
  for (const scenes::SceneryArt& s : art.sceneries)
    textures.push_back(s.ground);
  for (const auto& [name, sprite] : art.icons)
    textures.push_back(sprite);
  std::vector<engine::Texture> late = art.praise;
  for (const scenes::SkinArt& s : art.skins)
    late.push_back(s.icon);
  std::vector<int> lateBuilds;
  for (const engine::Texture& t : late) {
    lateBuilds.push_back(renderer->MipmapBuilds(t));
    EXPECT_GE(lateBuilds.back(), 1) << "texture " << t.id;
    EXPECT_LE(lateBuilds.back(), 2) << "texture " << t.id;
  }
  auto expectOnce = [&](const char* when) {
    for (const engine::Texture& t : textures)
      EXPECT_EQ(renderer->MipmapBuilds(t), 1) << "texture " << t.id << " " << when;
    for (size_t i = 0; i < late.size(); ++i)
      EXPECT_EQ(renderer->MipmapBuilds(late[i]), lateBuilds[i])
          << "texture " << late[i].id << " " << when;
  };
  expectOnce("at the menu");
  Run(0.5);
  expectOnce("half a second later");
}

TEST_F(FlowWindow, TutorialSecondScreenWithTheArrow) {
  Start(0.5);
  Run(0.4 + 0.5 + 2.2);
  ASSERT_TRUE(session->engine().Find("TutorialStep2"));
  Shot("tutorial_arrow.png");
}

TEST_F(FlowWindow, TutorialFirstScreenWithTheControls) {
  Start(0.5);
  Run(0.4 + 0.5 + 0.8);
  engine::GameObject* step1 = session->engine().Find("TutorialStep1");
  ASSERT_TRUE(step1 && step1->activeInHierarchy());
  engine::GameObject* help = session->engine().Find("ControlsHelp");
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->transform().IsChildOf(step1->transform()));
  Shot("tutorial_controls.png");
}

// One opponent held on the tutorial's tile as the player steps on it, the other on a
// tile that falls: the instruction and the arrow over the one left standing.
TEST_F(FlowWindow, TutorialPushOffHintOverAStandingOpponent) {
  Start(0.5);
  Run(0.4 + 0.5 + 1.7);
  auto* level = game::Level::instance;
  auto* controller = game::GamePlayController::instance;
  ASSERT_TRUE(level && controller && level->ListEnemyAIController.size() >= 2);
  auto tile = [&](int k) { return controller->ListTileMap[k]->transform().position(); };
  auto setDown = [](engine::Transform& t, engine::Vector3 at) {
    t.SetPosition({at.x, t.position().y, at.z});
  };
  game::EnemyAIController& survivor = *level->ListEnemyAIController[0];
  const engine::Vector3 spot =
      tile(game::GamePlayController::kTutorialSafeTile) + engine::Vector3{-0.6f, 0, -0.6f};
  setDown(survivor.transform(), spot);
  setDown(level->ListEnemyAIController[1]->transform(), tile(6));
  Run(kFrame);
  setDown(game::PlayerController::instance->transform(),
          tile(game::GamePlayController::kTutorialSafeTile) + engine::Vector3{0.3f, 0, 0.6f});
  for (int frame = 0; frame < 100; ++frame) {  // held there: no walking off on its own
    survivor.targetAI = {{spot.x, game::RunState::kRunHeight, spot.z}, true, false};
    Run(kFrame);
  }
  game::TutorialHint* hint = game::TutorialHint::instance;
  ASSERT_TRUE(hint && hint->Instruction->activeInHierarchy());
  ASSERT_EQ(hint->target(), &survivor);
  Shot("tutorial-push-off.png");
}

// Esc in the middle of a turn on level 2: the panel over the frozen match.
TEST_F(FlowWindow, PausePanelOverAMatch) {
  Start(0.5, 2);
  Run(0.4 + 0.5 + 4.0);
  auto* input = engine::Input::Of(session->engine());
  input->PushKey(engine::Key::Escape, true);
  Run(kFrame * 2);
  input->PushKey(engine::Key::Escape, false);
  ASSERT_TRUE(game::PauseMenu::instance && game::PauseMenu::instance->isOpen());
  Run(0.5);
  Shot("pause_panel.png");
}

}  // namespace
