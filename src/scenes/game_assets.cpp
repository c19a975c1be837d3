#include "scenes/game_assets.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "scenes/character_templates.hpp"

namespace scenes {
namespace {

// Entries naming a skin the art does not have are left out; the rest get its portrait.
void LoadRewards(GameAssets& assets, const std::filesystem::path& file) {
  const art::Library& library = assets.library;
  auto exists = [&library](game::PlayerPrefsManager::TypePlayer type, int id) {
    return library.FindSkin(game::NameOf(type), id) != nullptr;
  };
  assets.rewards = game::LevelRewardData::Load(file, exists);
  if (assets.art.skins.empty()) return;  // nothing uploaded: no renderer
  for (game::LevelReward& reward : assets.rewards.ListRewardData) {
    art::Rarity rarity{};
    if (!art::ParseRarity(game::NameOf(reward.PlayerType), rarity)) continue;
    if (const SkinArt* skin = assets.art.FindSkin(rarity, reward.id)) {
      reward.spriteReward = skin->icon;
    }
  }
}

}  // namespace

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
  LoadRewards(*this, dir / "rewards.json");
  shop = game::ShopCatalog::Load(dir / "shop.json");
  RegisterCharacterTemplates(engine, *this);
}

}  // namespace scenes
