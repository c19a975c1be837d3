#include "scenes/game_assets.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "scenes/character_templates.hpp"

namespace scenes {

GameAssets::~GameAssets() {
  // A run stopped during loading: the workers finish before what they fill goes away.
  if (pending_.valid()) pending_.wait();
}

GameAssets& GameAssets::ForLoading(engine::Engine& engine) {
  if (instance) return *instance;
  engine::GameObject& holder = engine.CreateObject("GameAssets");
  engine.DontDestroyOnLoad(holder);
  GameAssets& assets = holder.AddComponent<GameAssets>();
  assets.SetInstance(&assets);
  assets.pending_ = std::async(std::launch::async, [] { return art::GenerateLibrary(); });
  if (engine::Renderer* renderer = engine::Renderer::Of(engine)) {
    assets.art.panel = UploadPanel(*renderer, art::GeneratePanel());
  }
  return assets;
}

GameAssets& GameAssets::Get(engine::Engine& engine) {
  GameAssets& assets = ForLoading(engine);
  if (!assets.complete_) assets.Complete(engine);
  return assets;
}

void GameAssets::Complete(engine::Engine& engine) {
  complete_ = true;
  library = pending_.get();
  if (engine::Renderer* renderer = engine::Renderer::Of(engine)) {
    art = UploadArt(*renderer, library);
  }
  if (engine::Audio* audio = engine::Audio::Of(engine)) audio->AddClips(library.sounds);
  auto dir = game::LevelCatalog::AssetDir();
  levels.LevelData = game::LevelCatalog::LoadLevels(dir / "levels.json");
  opponents = game::LevelCatalog::LoadOpponents(dir / "opponents.json");
  RegisterCharacterTemplates(engine, *this);
}

}  // namespace scenes
