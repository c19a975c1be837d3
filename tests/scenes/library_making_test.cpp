// The art made between frames, as a build without threads makes it: the same library and
// meshes as the workers make, over many pumps of the main-loop queue, read back from the
// cache when it holds them, finished on demand, and dropped from the queue when it goes.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "art/library_cache.hpp"
#include "engine/core/main_loop_work.hpp"
#include "scenes/art_upload.hpp"
#include "scenes/library_making.hpp"

namespace {

namespace fs = std::filesystem;
using engine::MainLoopWork;

const art::Library& WorkersLibrary() {
  static const art::Library library = art::GenerateLibrary();
  return library;
}

size_t Vertices(const scenes::ArtMeshes& meshes) {
  size_t n = 0;
  for (const engine::MeshData& m : meshes.skinBodies)
    n += m.vertices.size();
  for (const auto& s : meshes.sceneries) {
    n += s.ground.vertices.size();
    for (const auto& [lit, glowing] : s.props)
      n += lit.vertices.size() + glowing.vertices.size();
  }
  return n;
}

struct MakingCase {
  const char* name;
  bool cacheWritten;  // the cache holds the library: it is read, not made
  bool takeEarly;     // Take before the pumps are done: the rest is made at once
};

class LibraryMakingRuns : public ::testing::TestWithParam<MakingCase> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tilefall_library_making_" + std::string(GetParam().name));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_P(LibraryMakingRuns, MakeWhatTheWorkersMake) {
  const MakingCase c = GetParam();
  const fs::path cache = dir / "art-library.bin";
  if (c.cacheWritten) {
    ASSERT_TRUE(art::WriteLibraryCache(WorkersLibrary(), cache));
  }
  std::atomic<int> parts = 0;
  scenes::LibraryMaking making(cache, &parts);
  int pumps = 0;
  while (!making.ready() && !(c.takeEarly && pumps == 3)) {
    MainLoopWork::Shared().Pump();
    ++pumps;
  }
  if (!c.cacheWritten && !c.takeEarly) {
    EXPECT_GT(pumps, 3) << "made over many frames, a slice each";
  }
  scenes::PreparedArt made = making.Take();
  EXPECT_TRUE(making.ready());
  EXPECT_EQ(made.loaded.cached, c.cacheWritten);
  EXPECT_EQ(parts.load(), art::kLibraryParts);
  EXPECT_EQ(art::EncodeLibrary(made.loaded.library), art::EncodeLibrary(WorkersLibrary()));
  const scenes::ArtMeshes expected = scenes::BuildArtMeshes(WorkersLibrary());
  EXPECT_EQ(made.meshes.skinBodies.size(), expected.skinBodies.size());
  EXPECT_EQ(made.meshes.sceneries.size(), expected.sceneries.size());
  EXPECT_EQ(Vertices(made.meshes), Vertices(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, LibraryMakingRuns,
                         ::testing::Values(MakingCase{"Made", false, false},
                                           MakingCase{"MadeTakenEarly", false, true},
                                           MakingCase{"CacheRead", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LibraryMakingDropped, LeavesNothingInTheQueue) {
  {
    scenes::LibraryMaking making({}, nullptr);
    MainLoopWork::Shared().Pump();
    EXPECT_FALSE(making.ready());
  }
  EXPECT_TRUE(MainLoopWork::Shared().empty());
}

}  // namespace
