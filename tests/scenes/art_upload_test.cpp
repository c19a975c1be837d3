// The art's upload spread over frames: any batch size uploads every picture and mesh once,
// under the names and handles of a one-shot upload; the assets' progress never goes back
// and reaches 1, with and without the art cache.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/render/headless_renderer.hpp"
#include "scenes/art_upload.hpp"
#include "scenes/game_assets.hpp"
#include "support/engine_with_systems.hpp"

namespace {

namespace fs = std::filesystem;

const art::Library& SharedLibrary() {
  static const art::Library library = art::GenerateLibrary();
  return library;
}

// The handles of everything uploaded, in one list, to compare two uploads by.
std::vector<uint32_t> Handles(const scenes::UploadedArt& art) {
  std::vector<uint32_t> ids;
  for (const auto* list : {&art.billboardPictures, &art.floorPictures, &art.countdown, &art.praise})
    for (const engine::Sprite& s : *list)
      ids.push_back(s.id);
  for (const scenes::PlatformArt& p : art.platforms)
    ids.push_back(p.top.id);
  for (const scenes::SceneryArt& s : art.sceneries) {
    ids.insert(ids.end(), {s.ground.id, s.groundMesh.id});
    for (const scenes::PropMeshes& p : s.props)
      ids.insert(ids.end(), {p.lit.id, p.glowing.id});
  }
  for (const scenes::SkinArt& s : art.skins)
    ids.insert(ids.end(), {s.body.id, s.icon.id});
  for (const auto* list : {&art.emoji, &art.icons})
    for (const auto& [name, sprite] : *list)
      ids.push_back(sprite.id);
  const scenes::BasicMeshes& m = art.meshes;
  ids.insert(ids.end(),
             {m.box.id, m.tile.id, m.sphere.id, m.capsule.id, m.cylinder.id, m.cone.id, m.plane.id,
              art.joystickBase.id, art.joystickKnob.id, art.particle.id, art.shadow.id,
              art.panel.id, art.button.id, art.playerRing.id, art.coin.id});
  return ids;
}

class ArtUploadBatches : public ::testing::TestWithParam<size_t> {};

TEST_P(ArtUploadBatches, UploadEverythingOnceAsAOneShotUploadDoes) {
  const art::Library& lib = SharedLibrary();
  engine::Engine oneShotEngine, batchedEngine;
  engine::HeadlessRenderer oneShot(oneShotEngine), batched(batchedEngine);
  const std::vector<uint32_t> expected = Handles(scenes::UploadArt(oneShot, lib));

  const scenes::ArtMeshes meshes = scenes::BuildArtMeshes(lib);
  scenes::ArtUploader uploader(lib, meshes);
  const size_t budget = GetParam();
  bool done = false;
  for (size_t call = 0; !done && call <= uploader.total(); ++call) {
    const size_t before = uploader.uploaded();
    done = uploader.Upload(batched, budget);
    ASSERT_GT(uploader.uploaded(), before) << "at least one step a call, call " << call;
    if (budget == 1) {
      EXPECT_EQ(uploader.uploaded(), before + 1) << "one step a call, call " << call;
    }
  }
  ASSERT_TRUE(done);
  EXPECT_TRUE(uploader.Upload(batched, budget)) << "nothing left stays done";
  EXPECT_EQ(uploader.uploaded(), uploader.total());

  EXPECT_EQ(Handles(uploader.art()), expected);
  EXPECT_EQ(batched.textureCount(), oneShot.textureCount());
  EXPECT_EQ(batched.meshCount(), oneShot.meshCount());
  // A second upload finds every name instead of uploading it again.
  EXPECT_EQ(Handles(scenes::UploadArt(batched, lib)), expected);
  EXPECT_EQ(batched.textureCount(), oneShot.textureCount());
  EXPECT_EQ(batched.meshCount(), oneShot.meshCount());
}

// Budgets in pixels: less than any picture, a few pictures a frame, all at once.
INSTANTIATE_TEST_SUITE_P(Budgets, ArtUploadBatches,
                         ::testing::Values(1, 256 * 1024, 700 * 1000, SIZE_MAX));

struct ProgressCase {
  const char* name;
  bool withCache;
  bool cacheWritten;  // by an earlier run, so this one reads it
};

class AssetsProgress : public ::testing::TestWithParam<ProgressCase> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tilefall_assets_progress_" + std::string(GetParam().name));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_P(AssetsProgress, NeverGoesBackAndReachesOne) {
  const ProgressCase c = GetParam();
  const fs::path cache = c.withCache ? dir / "art-library.bin" : fs::path();
  if (c.cacheWritten) {
    test_support::EngineWithSystems first;
    scenes::GameAssets::Start(first, cache);
    scenes::GameAssets::Get(first);
  }  // its cache write is done once it is gone
  ASSERT_EQ(fs::exists(cache), c.cacheWritten);

  test_support::EngineWithSystems engine;
  scenes::GameAssets& assets = scenes::GameAssets::Start(engine, cache);
  scenes::GameAssets::ForLoading(engine);
  float last = assets.LoadProgress();
  EXPECT_GE(last, 0);
  // Frames until the library is made and uploaded, a few steps a frame.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (assets.LoadProgress() < 1 && std::chrono::steady_clock::now() < deadline) {
    engine.RunFrame(1.0 / 60.0);
    float now = assets.LoadProgress();
    ASSERT_GE(now, last);
    ASSERT_LE(now, 1);
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(assets.LoadProgress(), 1) << "made and uploaded over the frames";
  auto* renderer = engine::Renderer::Of(engine);
  ASSERT_TRUE(renderer);
  const int textures = renderer->textureCount(), meshes = renderer->meshCount();
  scenes::GameAssets::Get(engine);
  EXPECT_EQ(assets.LoadProgress(), 1);
  EXPECT_EQ(renderer->textureCount(), textures) << "Get found everything uploaded";
  EXPECT_EQ(renderer->meshCount(), meshes);
  EXPECT_FALSE(assets.art.skins.empty());
  EXPECT_TRUE(assets.art.panel);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetsProgress,
                         ::testing::Values(ProgressCase{"NoCache", false, false},
                                           ProgressCase{"FirstRun", true, false},
                                           ProgressCase{"CacheRead", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A generated library's late parts come after the menu's: the praise words and skin
// portraits take over the placeholders' handles at their full size, the music the clips
// reserved for it, and the cache written afterwards holds all of it.
TEST(AssetsLateParts, TakeOverTheMenusHandlesAndReachTheCache) {
  const fs::path dir = fs::temp_directory_path() / "tilefall_assets_late_parts";
  fs::remove_all(dir);
  const fs::path cache = dir / "art-library.bin";
  {
    test_support::EngineWithSystems engine;
    scenes::GameAssets& assets = scenes::GameAssets::Start(engine, cache);
    scenes::GameAssets::Get(engine);
    auto* renderer = engine::Renderer::Of(engine);
    auto* audio = engine::Audio::Of(engine);
    ASSERT_TRUE(renderer && audio);
    const std::vector<engine::Sprite> praise = assets.art.praise;
    ASSERT_EQ(praise.size(), 5u);
    const engine::Sprite portrait = assets.art.skins.at(0).icon;
    const engine::AudioClip menuMusic = audio->FindClip("BGMenu");
    ASSERT_TRUE(portrait && menuMusic) << "placeholders at the menu";
    const int textures = renderer->textureCount();

    assets.WaitForLateArt();
    EXPECT_TRUE(assets.lateArtReady());
    EXPECT_EQ(renderer->textureCount(), textures) << "no new textures, the same handles";
    EXPECT_EQ(assets.art.praise, praise);
    for (const engine::Sprite& word : praise) {
      EXPECT_EQ(renderer->TextureSize(word),
                (engine::Vector2{art::kPraiseWidth, art::kPraiseHeight}));
    }
    EXPECT_EQ(renderer->TextureSize(portrait),
              (engine::Vector2{art::kSkinIconSize, art::kSkinIconSize}));
    EXPECT_EQ(audio->FindClip("BGMenu"), menuMusic);
    EXPECT_GT(audio->ClipLength(menuMusic), 1);
    EXPECT_GT(audio->ClipLength(audio->FindClip("BGGamePlay")), 1);
  }  // the cache write is done once the assets are gone
  std::optional<art::Library> cached = art::ReadLibraryCache(cache);
  ASSERT_TRUE(cached.has_value());
  for (const char* music : {"BGMenu", "BGGamePlay"}) {
    const engine::SoundSamples* sound = cached->FindSound(music);
    ASSERT_TRUE(sound) << music;
    EXPECT_FALSE(sound->samples.empty()) << music;
  }
  EXPECT_EQ(cached->praise.at(0).image.width, art::kPraiseWidth);
  EXPECT_EQ(cached->skins.at(0).icon.width, art::kSkinIconSize);
  fs::remove_all(dir);
}

}  // namespace
