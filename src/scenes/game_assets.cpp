#include "scenes/game_assets.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "art/worker_pool.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "game/services/remote_config_controller.hpp"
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

#ifdef TILEFALL_NO_THREADS

// A run stopped during loading drops what is not made; a generated library still reaches
// the cache.
GameAssets::~GameAssets() {
  making_.reset();
  stopping_ = true;
  engine::MainLoopWork::Shared().Finish(cacheWrite_);
}

GameAssets& GameAssets::Start(engine::Engine& engine, std::filesystem::path cacheFile) {
  if (instance) return *instance;
  GameAssets& assets = Holder(engine, std::move(cacheFile));
  assets.making_ = std::make_unique<LibraryMaking>(assets.cacheFile_, &assets.partsDone_);
  return assets;
}

bool GameAssets::LibraryReady() {
  return making_ && making_->ready();
}

GameAssets::Prepared GameAssets::TakePrepared() {
  Prepared prepared = making_->Take();
  making_.reset();
  return prepared;
}

// Once the upload is done, so no frame takes a share of both; then in two steps, the
// library's bytes and the file, so no frame takes both either.
void GameAssets::StartCacheWrite() {
  cacheWrite_ = engine::MainLoopWork::Shared().Post([this, bytes = std::string()]() mutable {
    if (!Uploaded() && !stopping_) return engine::MainLoopWork::Step::Wait;
    if (bytes.empty()) {
      bytes = art::EncodeLibrary(library);
      return engine::MainLoopWork::Step::More;
    }
    art::CacheNotes notes;
    art::WriteEncodedLibrary(bytes, cacheFile_);
    cacheWriteNotes_ = std::move(notes.lines);
    return engine::MainLoopWork::Step::Done;
  });
}

bool GameAssets::CacheWriteDone() const {
  return !engine::MainLoopWork::Shared().Has(cacheWrite_);
}

std::optional<std::vector<std::string>> GameAssets::TakeCacheWriteNotes() {
  if (!cacheWrite_ || engine::MainLoopWork::Shared().Has(cacheWrite_)) return std::nullopt;
  cacheWrite_ = 0;
  return std::move(cacheWriteNotes_);
}

#else

GameAssets::~GameAssets() {
  // A run stopped during loading: the workers finish before what they fill goes away.
  if (pending_.valid()) pending_.wait();
  // The cache writer reads library and cacheFile_ through this object, so both must stay alive
  // until it ends.
  if (cacheWrite_.valid()) cacheWrite_.wait();
}

GameAssets& GameAssets::Start(engine::Engine& engine, std::filesystem::path cacheFile) {
  if (instance) return *instance;
  GameAssets& assets = Holder(engine, std::move(cacheFile));
  assets.pending_ = std::async(std::launch::async, [file = assets.cacheFile_, &assets] {
    // Read or generated, and the upload's meshes, on the art's workers.
    art::WorkerPool pool(art::WorkerPool::DefaultThreads());
    Prepared prepared;
    pool.RunAll({[&] {
      prepared.loaded = art::CachedOrGenerated(file, &assets.partsDone_);
      prepared.meshes = BuildArtMeshes(prepared.loaded.library);
    }});
    return prepared;
  });
  return assets;
}

bool GameAssets::LibraryReady() {
  return pending_.valid() &&
         pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

GameAssets::Prepared GameAssets::TakePrepared() {
  return pending_.get();
}

void GameAssets::StartCacheWrite() {
  // The library stays as it is for the rest of the run; the write only reads it.
  cacheWrite_ = std::async(std::launch::async, [this] {
    art::CacheNotes notes;
    art::WriteLibraryCache(library, cacheFile_);
    return std::move(notes.lines);
  });
}

// The write keeps no frame waiting.
bool GameAssets::CacheWriteDone() const {
  return true;
}

std::optional<std::vector<std::string>> GameAssets::TakeCacheWriteNotes() {
  if (!cacheWrite_.valid() ||
      cacheWrite_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return std::nullopt;
  }
  return cacheWrite_.get();
}

#endif

void GameAssets::Update() {
  engine::Engine& e = engine();
  if (!complete_ && !uploader_ && LibraryReady()) TakeLibrary();
  if (!complete_ && uploader_) {
    if (engine::Renderer* renderer = engine::Renderer::Of(e))
      uploader_->Upload(*renderer, kUploadPerFrame);
  }
  // What the cache write had to say, once it is done.
  if (auto lines = TakeCacheWriteNotes()) {
    for (const std::string& line : *lines)
      engine::Log(line);
  }
}

GameAssets& GameAssets::Holder(engine::Engine& engine, std::filesystem::path cacheFile) {
  engine::GameObject& holder = engine.CreateObject("GameAssets");
  engine.DontDestroyOnLoad(holder);
  GameAssets& assets = holder.AddComponent<GameAssets>();
  assets.SetInstance(&assets);
  assets.cacheFile_ = std::move(cacheFile);
  return assets;
}

GameAssets& GameAssets::ForLoading(engine::Engine& engine) {
  GameAssets& assets = Start(engine, {});
  // Without a renderer the flag stays false, so a later call tries the upload again.
  if (assets.panelReady_) return assets;
  if (engine::Renderer* renderer = engine::Renderer::Of(engine)) {
    assets.art.panel = UploadPanel(*renderer, art::GeneratePanel());
    assets.panelReady_ = true;
  }
  return assets;
}

GameAssets& GameAssets::Get(engine::Engine& engine) {
  GameAssets& assets = ForLoading(engine);
  if (!assets.complete_) assets.Complete(engine);
  return assets;
}

float GameAssets::LoadProgress() const {
  if (complete_) return 1;
  // With all parts made and 30 of 120 upload steps done, the result is 0.5 + 0.125 = 0.625. Before
  // the uploader exists, or if it has no steps, the upload half counts as 0, which also avoids
  // dividing by zero.
  float made = static_cast<float>(partsDone_.load()) / art::kLibraryParts;
  float uploaded = uploader_ && uploader_->total() > 0
                       ? static_cast<float>(uploader_->uploaded()) / uploader_->total()
                       : 0;
  return std::min(0.5f * made + 0.5f * uploaded, 1.0f);
}

bool GameAssets::Uploaded() const {
  if (complete_) return true;
  if (!uploader_) return false;
  return !engine::Renderer::Of(engine()) || uploader_->uploaded() == uploader_->total();
}

bool GameAssets::ReadyForMenu() const {
  return Uploaded() && CacheWriteDone();
}

void GameAssets::TakeLibrary() {
  Prepared prepared = TakePrepared();
  // Logged at Complete, a moment that does not depend on the workers' timing.
  notes_ = std::move(prepared.loaded.notes);
  library = std::move(prepared.loaded.library);
  meshes_ = std::move(prepared.meshes);
  uploader_ = std::make_unique<ArtUploader>(library, meshes_);
  if (!prepared.loaded.cached && !cacheFile_.empty()) StartCacheWrite();
}

void GameAssets::Complete(engine::Engine& engine) {
  if (!uploader_) TakeLibrary();
  complete_ = true;
  for (const std::string& line : notes_)
    engine::Log(line);
  notes_.clear();
  if (engine::Renderer* renderer = engine::Renderer::Of(engine)) {
    uploader_->Upload(*renderer, SIZE_MAX);
    art = std::move(uploader_->art());
  }
  if (engine::Audio* audio = engine::Audio::Of(engine)) audio->AddClips(library.sounds);
  auto dir = game::LevelCatalog::AssetDir();
  levels.LevelData = game::LevelCatalog::LoadLevels(dir / "levels.json");
  // The stored copy of the level list starts as the built-in one, now that it is known.
  if (auto* remote = game::RemoteConfigController::instance) remote->WriteJsonData();
  opponents = game::LevelCatalog::LoadOpponents(dir / "opponents.json");
  LoadRewards(*this, dir / "rewards.json");
  shop = game::ShopCatalog::Load(dir / "shop.json");
  RegisterCharacterTemplates(engine, *this);
}

}  // namespace scenes
