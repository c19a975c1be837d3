#pragma once
// Everything a run builds once and every scene reuses: the generated art (uploaded to
// the renderer when there is one), the level list, the opponent templates, the reward list
// and the shop data. Kept across scene loads. The art library is generated on worker
// threads while the loading scene shows (without threads: between its frames, a slice per
// frame), or read from the art cache when that holds this build's; only the loading
// scene's own picture is made before its first frame. Once the
// library is ready its upload runs a share per frame; Get completes whatever is left.
#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/library_cache.hpp"
#include "engine/core/component.hpp"
#include "game/rewards/level_reward_data.hpp"
#include "game/rewards/shop_data.hpp"
#include "game/shared/enemy_infor.hpp"
#include "game/shared/level_catalog.hpp"
#include "game/shared/level_data.hpp"
#include "scenes/art_upload.hpp"
#include "scenes/library_making.hpp"

namespace scenes {

class GameAssets : public engine::Component, public engine::SharedInstance<GameAssets> {
 public:
  art::Library library;
  UploadedArt art;
  game::GameConfigData levels;
  std::vector<game::OpponentEntry> opponents;
  game::ShopData shop;
  game::LevelResource levelResource;
  // The templates of the built-in opponent list, for levels the loaded one cannot serve.
  game::LevelResource builtInLevelResource;
  // The reward list, each entry with its skin's portrait.
  game::LevelRewardData rewards;
  engine::Prefab fireWorkWin;
  engine::Prefab fireWorkBonus;

  // The loading scene waits for ReadyForMenu before the menu, so no frame waits for the
  // art: for a window whose art is made between frames.
  bool holdLoading = false;

  void Awake() override { SetInstance(this); }
  void Update() override;
  ~GameAssets() override;

  // Starts the library off the main thread: read from cacheFile when it holds this
  // build's art, else generated and then written there (empty: no cache). Once per run,
  // before the first ForLoading; later calls change nothing.
  static GameAssets& Start(engine::Engine& engine, std::filesystem::path cacheFile);
  // The run's assets, complete: waits for the library on first use.
  static GameAssets& Get(engine::Engine& engine);
  // What the loading scene draws (art.panel), with the library started (without a cache
  // unless Start came first); the rest of art is empty until Get.
  static GameAssets& ForLoading(engine::Engine& engine);

  // How far the art has come, 0 to 1 and never back: half for the library's parts made
  // (or read), half for its upload steps done; 1 once Get has completed the assets.
  // Shown by the loading bar only: it depends on the workers' timing.
  float LoadProgress() const;
  // Whether Get has little left to do: the library made and, with a renderer, uploaded
  // (and, without threads, written to the cache when it was generated).
  bool ReadyForMenu() const;

  // Pixels (and mesh vertices) uploaded per frame once the library is ready, before Get
  // completes the rest: four 256 x 256 pictures.
  static constexpr size_t kUploadPerFrame = 256 * 1024;

 private:
  using Prepared = PreparedArt;
  // The assets' object, kept across loads.
  static GameAssets& Holder(engine::Engine& engine, std::filesystem::path cacheFile);
  // Whether the library is made; TakeLibrary then takes it at once.
  bool LibraryReady();
  // The library, made: waits for it (or makes the rest here, without threads).
  Prepared TakePrepared();
  void TakeLibrary();
  // The library made and, with a renderer, uploaded.
  bool Uploaded() const;
  void StartCacheWrite();
  bool CacheWriteDone() const;
  // The cache write's log lines once it is done, else nothing.
  std::optional<std::vector<std::string>> TakeCacheWriteNotes();
  void Complete(engine::Engine& engine);

#ifdef TILEFALL_NO_THREADS
  std::unique_ptr<LibraryMaking> making_;
  engine::MainLoopWork::Id cacheWrite_ = 0;  // a generated library on its way into the cache
  std::vector<std::string> cacheWriteNotes_;
  bool stopping_ = false;  // the cache write waits for the upload no longer
#else
  std::future<Prepared> pending_;
  std::future<std::vector<std::string>>
      cacheWrite_;  // a generated library on its way into the cache
#endif
  std::atomic<int> partsDone_ = 0;  // written by the workers
  std::vector<std::string> notes_;  // the workers' log lines, logged at Complete
  ArtMeshes meshes_;
  std::unique_ptr<ArtUploader> uploader_;  // once the library is taken
  std::filesystem::path cacheFile_;
  bool panelReady_ = false;
  bool complete_ = false;
};

}  // namespace scenes
