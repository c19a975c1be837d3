#include "scenes/game_assets.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "art/cache_leftovers.hpp"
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

bool GameAssets::CacheWriting() const {
  return cacheWrite_ != 0;
}

std::optional<std::vector<std::string>> GameAssets::TakeCacheWriteNotes() {
  if (!cacheWrite_ || engine::MainLoopWork::Shared().Has(cacheWrite_)) return std::nullopt;
  cacheWrite_ = 0;
  return std::move(cacheWriteNotes_);
}

// Made whole before the menu: nothing comes late.
void GameAssets::PollLateParts() {}

void GameAssets::WaitForLateArt() {
  if (!complete_) Complete(engine());
}

#else

GameAssets::~GameAssets() {
  // A run stopped early: the workers finish before what they fill goes away, and a
  // generated library still reaches the cache.
  if (cacheWrite_.valid()) cacheWrite_.wait();
  LetLatePartsStart();
  if (!late_.valid()) return;
  try {
    art::LateParts late = late_.get();
    if (lateReady_ || cacheFile_.empty()) return;
    if (!uploader_ && !complete_) TakeLibrary();
    if (cached_) return;
    art::AddLateParts(library, std::move(late));
    art::CacheNotes notes;  // no log to write to any more
    art::WriteLibraryCache(library, cacheFile_);
  } catch (const std::exception&) {
    // Generation failed; the next run generates again.
  }
}

GameAssets& GameAssets::Start(engine::Engine& engine, std::filesystem::path cacheFile) {
  if (instance) return *instance;
  GameAssets& assets = Holder(engine, std::move(cacheFile));
  std::promise<Prepared> menu;
  assets.pending_ = menu.get_future();
  assets.late_ = std::async(std::launch::async, &GameAssets::Make, assets.cacheFile_,
                            &assets.partsDone_, std::move(menu), assets.menuUp_.get_future());
  return assets;
}

art::LateParts GameAssets::Make(std::filesystem::path file, std::atomic<int>* partsDone,
                                std::promise<Prepared> menu, std::future<void> menuUp) {
  // Read or generated, and the upload's meshes, on the art's workers; then, once the menu
  // is up, the late parts of a generated library.
  art::WorkerPool pool(art::WorkerPool::DefaultThreads());
  Prepared prepared;
  try {
    pool.RunAll({[&] {
      prepared.loaded = art::CachedOrGenerated(file, partsDone);
      prepared.meshes = BuildArtMeshes(prepared.loaded.library);
    }});
  } catch (...) {
    menu.set_exception(std::current_exception());
    return {};
  }
  const bool cached = prepared.loaded.cached;
  menu.set_value(std::move(prepared));
  art::LateParts late;
  if (cached) return late;
  menuUp.wait();  // the menu's own work goes first
  pool.RunAll({[&] { late = art::GenerateLateParts(); }});
  return late;
}

bool GameAssets::LibraryReady() {
  return pending_.valid() &&
         pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

GameAssets::Prepared GameAssets::TakePrepared() {
  return pending_.get();
}

void GameAssets::StartCacheWrite() {
  if (cacheFile_.empty()) return;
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

bool GameAssets::CacheWriting() const {
  return cacheWrite_.valid();
}

std::optional<std::vector<std::string>> GameAssets::TakeCacheWriteNotes() {
  if (!cacheWrite_.valid() ||
      cacheWrite_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return std::nullopt;
  }
  return cacheWrite_.get();
}

// The late parts start in the menu's first frame, once the scene is built.
void GameAssets::PollLateParts() {
  if (!complete_) return;
  LetLatePartsStart();
  if (!lateReady_ && late_.valid() &&
      late_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    AddLateParts();
  }
}

void GameAssets::LetLatePartsStart() {
  if (menuUpSent_) return;
  menuUpSent_ = true;
  menuUp_.set_value();
}

void GameAssets::WaitForLateArt() {
  if (!complete_) Complete(engine());
  LetLatePartsStart();
  if (!lateReady_ && late_.valid()) AddLateParts();
}

void GameAssets::AddLateParts() {
  art::LateParts late = late_.get();
  lateReady_ = true;
  if (cached_) return;  // nothing was late
  std::vector<std::string> music;
  for (const engine::NamedSound& track : late.music)
    music.push_back(track.name);
  art::AddLateParts(library, std::move(late));
  engine::Engine& e = engine();
  if (engine::Renderer* renderer = engine::Renderer::Of(e)) UploadLateArt(*renderer, library);
  if (engine::Audio* audio = engine::Audio::Of(e)) {
    for (const std::string& name : music) {
      if (const engine::SoundSamples* sound = library.FindSound(name)) audio->AddClip(name, *sound);
    }
  }
  StartCacheWrite();
}

#endif

void GameAssets::Update() {
  engine::Engine& e = engine();
  if (!complete_ && !uploader_ && LibraryReady()) TakeLibrary();
  PollLateParts();
  if (!complete_ && uploader_) {
    if (engine::Renderer* renderer = engine::Renderer::Of(e))
      uploader_->Upload(*renderer, kUploadPerFrame);
  }
  // What the cache write had to say, once it is done.
  if (auto lines = TakeCacheWriteNotes()) {
    for (const std::string& line : *lines)
      engine::Log(line);
  }
  if (complete_ && lateReady_ && !CacheWriting()) Release();
}

void GameAssets::Release() {
  if (released_) return;
  released_ = true;
  if (engine::Renderer::Of(engine())) ReleaseUploadedPictures(library);
  if (!engine::Audio::Of(engine())) return;
  for (engine::NamedSound& s : library.sounds)
    s.sound.samples = {};
}

GameAssets& GameAssets::Holder(engine::Engine& engine, std::filesystem::path cacheFile) {
  engine::GameObject& holder = engine.CreateObject("GameAssets");
  engine.DontDestroyOnLoad(holder);
  GameAssets& assets = holder.AddComponent<GameAssets>();
  assets.SetInstance(&assets);
  assets.cacheFile_ = std::move(cacheFile);
  // Before this run's art starts, which may write the cache afresh.
  if (!assets.cacheFile_.empty()) art::RemoveCacheLeftovers(assets.cacheFile_);
  return assets;
}

GameAssets& GameAssets::ForLoading(engine::Engine& engine) {
  GameAssets& assets = Start(engine, {});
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
  float made = static_cast<float>(partsDone_.load()) / kPartsToMake;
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
  cached_ = prepared.loaded.cached;
#ifdef TILEFALL_NO_THREADS
  lateReady_ = true;  // made whole
  if (!cached_ && !cacheFile_.empty()) StartCacheWrite();
#endif
}

void GameAssets::Complete(engine::Engine& engine) {
  if (!uploader_) TakeLibrary();
  complete_ = true;
  for (const std::string& line : notes_)
    engine::Log(line);
  notes_.clear();
  engine::Renderer* renderer = engine::Renderer::Of(engine);
  if (renderer) {
    uploader_->Upload(*renderer, SIZE_MAX);
    art = std::move(uploader_->art());
  }
  // The meshes are on the renderer now, or of no use without one.
  uploader_.reset();
  meshes_ = {};
  engine::Audio* audio = engine::Audio::Of(engine);
  if (audio) {
    for (const engine::NamedSound& s : library.sounds) {
      if (art::Pending(s.sound)) {
        audio->ReserveClip(s.name);
      } else {
        audio->AddClip(s.name, s.sound);
      }
    }
  }
  // A cached library is all there and in the cache already: what went up can go.
  if (cached_) Release();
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
