// What an interrupted write of the art cache leaves is removed at the next start, and
// only that: a write still going on, the cache itself and other files stay.
#include "art/cache_leftovers.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/dead_process.hpp"

namespace art {
namespace {

namespace fs = std::filesystem;

TEST(CacheLeftovers, OnlyTheFilesOfWritersThatAreGoneAreRemoved) {
  const fs::path dir =
      fs::temp_directory_path() / ("tilefall_leftovers_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path cache = dir / "art-library.bin";
  const std::string dead = std::to_string(DeadProcessId());
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {"art-library.bin.tmp-" + dead, true},
      {"art-library.bin.tmp-" + std::to_string(getpid()), false},  // this run is writing
      {"art-library.bin.tmp-1", false},                            // a live process
      {"art-library.bin", false},
      {"art-library.bin.tmp-", false},
      {"art-library.bin.tmp-" + dead + "x", false},
      {"art-library.bin.tmp--" + dead, false},
      {"other.bin.tmp-" + dead, false},
      {"prefs.db", false},
  };
  for (const Case& c : cases)
    std::ofstream(dir / c.name) << "bytes";

  EXPECT_EQ(RemoveCacheLeftovers(cache), 1);
  for (const Case& c : cases)
    EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_EQ(RemoveCacheLeftovers(cache), 0);
  EXPECT_EQ(RemoveCacheLeftovers(dir / "missing" / "art-library.bin"), 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace art
