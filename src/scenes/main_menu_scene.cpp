#include "scenes/main_menu_scene.hpp"

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "game/shared/sound_manager.hpp"
#include "game/startup/init_game.hpp"
#include "scenes/main_menu_flow.hpp"
#include "scenes/main_menu_parts.hpp"
#include "scenes/main_menu_tools.hpp"
#include "scenes/shop_panel.hpp"

namespace scenes {
namespace {

// Loud enough over the effects now that the mix keeps headroom.
constexpr float kMusicVolume = 0.85f;
// Music rises and dies away at the menu, tap to play and every scene change instead of
// cutting; an effect still ringing when the scene goes dies away quickly.
constexpr float kMusicFadeSeconds = 0.3f;
constexpr float kEffectsFadeSeconds = 0.05f;

void BuildSound(engine::Engine& e) {
  engine::GameObject& o = e.CreateObject("SoundManager");
  auto& sound = o.AddComponent<game::SoundManager>();
  sound.BGSoundFx = &o.AddComponent<engine::AudioSource>();
  sound.BGSoundFx->loop = true;
  sound.BGSoundFx->volume = kMusicVolume;
  sound.BGSoundFx->fadeSeconds = kMusicFadeSeconds;
  sound.SoundFx = &o.AddComponent<engine::AudioSource>();
  sound.SoundFx->fadeSeconds = kEffectsFadeSeconds;
  engine::Audio* audio = engine::Audio::Of(e);
  if (!audio) return;
  auto clip = [&](const char* name) { return audio->FindClip(name); };
  sound.BGGamePlay = clip("BGGamePlay");
  sound.BGMenu = clip("BGMenu");
  sound.sfxCoundDown1 = clip("sfxCoundDown1");
  sound.sfxCountDown2 = clip("sfxCountDown2");
  sound.sfxCountDown3 = clip("sfxCountDown3");
  sound.sfxClick = clip("sfxClick");
  sound.sfxImpact1 = clip("sfxImpact1");
  sound.sfxImpact2 = clip("sfxImpact2");
  sound.sfxImpact3 = clip("sfxImpact3");
  sound.sfxImpact4 = clip("sfxImpact4");
  sound.sfxImpact5 = clip("sfxImpact5");
  sound.sfxWin = clip("sfxWin");
  sound.sfxLose = clip("sfxLose");
  sound.sfxUnlockSkin = clip("sfxUnlockSkin");
}

}  // namespace

void BuildMainMenuScene(engine::Engine& engine) {
  GameAssets& assets = GameAssets::Get(engine);
  // Building the scene again while an instance is registered adds no second one.
  if (!game::InitGame::instance) {
    engine.CreateObject("InitGame").AddComponent<game::InitGame>();
  }
  // The match controller comes first: the arena and the level write into it as they wake.
  auto& controller =
      engine.CreateObject("GamePlayController").AddComponent<game::GamePlayController>();
  BuildSound(engine);
  ArenaRefs values = BuildArena(engine, assets);
  auto& level = engine.CreateObject("Level").AddComponent<game::Level>();
  // The level keeps pointers into assets, so assets must outlive it.
  level.GameConfigData = &assets.levels;
  level.levelResource = &assets.levelResource;
  ApplyArenaDimensions(values, level, controller);
  level.builtInResource = &assets.builtInLevelResource;
  BuildMenuUi(engine, assets, controller);
  BuildTutorialArrow(engine, assets, values, controller);
  BuildSettingsMenu(engine, assets);
  BuildPauseMenu(engine, assets);
  BuildShop(engine, assets, controller);
  BuildRatePanel(engine, assets);
  BuildToolTestPanel(engine, assets, values);
  // Fills only templates that are still empty, then points the controller at them inside assets.
  SetEffectTemplates(assets, controller);
}

}  // namespace scenes
