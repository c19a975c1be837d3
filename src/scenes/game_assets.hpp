#pragma once
// Everything a run builds once and every scene reuses: the generated art (uploaded to
// the renderer when there is one), the level list, the opponent templates, the reward list
// and the shop data. Kept across scene loads. The art library is generated on worker
// threads while the loading scene shows, or read from the art cache when that holds this
// build's; only the loading scene's own picture is made before its first frame. Once the
// library is ready its upload runs a share per frame; Get completes whatever is left.
// A generated library comes in two steps: the menu's parts first, then (while the menu
// runs) the praise words, the skins' portraits and the music, which take over the
// handles of the placeholders the menu started with as they arrive.
#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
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
  // True once the late parts are in the library and on the renderer and audio (at once
  // for a cached library). Only for what people see and hear: it depends on the workers'
  // timing.
  bool lateArtReady() const { return lateReady_; }
  // Waits for the late parts and puts them in place; for tools and tests.
  void WaitForLateArt();

  // Pixels (and mesh vertices) uploaded per frame once the library is ready, before Get
  // completes the rest: four 256 x 256 pictures.
  static constexpr size_t kUploadPerFrame = 256 * 1024;

 private:
  // The library with the meshes its upload needs, both made on a worker thread.
  struct Prepared {
    art::LoadedLibrary loaded;
    ArtMeshes meshes;
  };
  // The art thread: hands the menu's parts over, then makes the late ones once told.
  static art::LateParts Make(std::filesystem::path file, std::atomic<int>* partsDone,
                             std::promise<Prepared> menu, std::future<void> menuUp);
  void TakeLibrary();
  void Complete(engine::Engine& engine);
  // The late parts into the library, the renderer and the audio; then the cache write.
  void AddLateParts();
  void StartCacheWrite();
  // Once the renderer, the audio and the cache hold the art: its pictures' pixels and
  // the sounds' samples go.
  void Release();

  std::future<Prepared> pending_;
  std::future<art::LateParts> late_;  // on its way once the menu is up
  std::promise<void> menuUp_;         // lets the late parts start
  bool menuUpSent_ = false;
  void LetLatePartsStart();
  bool cached_ = false;
  bool lateReady_ = false;
  bool released_ = false;
  std::atomic<int> partsDone_ = 0;  // written by the workers
  std::vector<std::string> notes_;  // the workers' log lines, logged at Complete
  ArtMeshes meshes_;
  std::unique_ptr<ArtUploader> uploader_;  // once the library is taken
  std::future<std::vector<std::string>>
      cacheWrite_;  // a generated library on its way into the cache
  std::filesystem::path cacheFile_;
  bool panelReady_ = false;
  bool complete_ = false;
};

}  // namespace scenes
