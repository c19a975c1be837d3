#include "scenes/game_assets.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "scenes/character_templates.hpp"

namespace scenes {

GameAssets& GameAssets::Get(engine::Engine& engine) {
  if (instance) return *instance;
  engine::GameObject& holder = engine.CreateObject("GameAssets");
  engine.DontDestroyOnLoad(holder);
  GameAssets& assets = holder.AddComponent<GameAssets>();
  assets.SetInstance(&assets);
  assets.library = art::GenerateLibrary();
  if (engine::Renderer* renderer = engine::Renderer::Of(engine)) {
    assets.art = UploadArt(*renderer, assets.library);
  }
  if (engine::Audio* audio = engine::Audio::Of(engine)) audio->AddClips(assets.library.sounds);
  auto dir = game::LevelCatalog::AssetDir();
  assets.levels.LevelData = game::LevelCatalog::LoadLevels(dir / "levels.json");
  assets.opponents = game::LevelCatalog::LoadOpponents(dir / "opponents.json");
  assets.shop = game::ShopCatalog::Load(dir / "shop.json");
  RegisterCharacterTemplates(engine, assets);
  return assets;
}

}  // namespace scenes
