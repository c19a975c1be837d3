// The art cache: what it reads back is the generated art, byte for byte, and a file that
// is damaged, cut short or from another build is refused with a log line and replaced.
#include "art/library_cache.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "art/test_support.hpp"

namespace art {
namespace {

namespace fs = std::filesystem;
using test::SharedLibrary;

// Gives each test an empty folder and a cache path inside it. The "cache" subfolder is not made
// here, so WriteLibraryCache has to create it.
class LibraryCacheTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side apart. Removing first clears what an
  // earlier process with the same id may have left.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tilefall_art_cache_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "cache" / "art-library.bin";
  }
  void TearDown() override { fs::remove_all(dir); }

  // A file that cannot be opened reads as an empty string.
  static std::string ReadBytes(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteBytes(const fs::path& f, const std::string& bytes) {
    std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path dir, file;
};

void ExpectSameImage(const engine::Image& a, const engine::Image& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  // The pixels are compared inside EXPECT_TRUE so that a difference does not print whole images.
  EXPECT_TRUE(a.rgba == b.rgba);
}

TEST_F(LibraryCacheTest, ACachedLibraryIsTheGeneratedOneByteForByte) {
  const Library& generated = SharedLibrary();
  ASSERT_TRUE(WriteLibraryCache(generated, file));
  // Lists the folder after the write: the cache file must be the only entry.
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    left.push_back(entry.path());
  EXPECT_EQ(left, std::vector<fs::path>{file}) << "the temporary file stayed behind";

  LoadedLibrary loaded = CachedOrGenerated(file);
  // Has to hold before anything is compared: had the library been generated again, the checks
  // below would set generated art against generated art and prove nothing about the file.
  ASSERT_TRUE(loaded.cached);
  const Library& cached = loaded.library;
  // A field that EncodeLibrary left out would not show up here, which is why the loaded library
  // itself is looked at below.
  EXPECT_EQ(EncodeLibrary(cached), EncodeLibrary(generated));
  // Pictures, sounds and the character tables directly, as the game uses them.
  ASSERT_EQ(cached.pictures.size(), generated.pictures.size());
  for (size_t i = 0; i < cached.pictures.size(); ++i) {
    SCOPED_TRACE(generated.pictures[i].name);
    EXPECT_EQ(cached.pictures[i].name, generated.pictures[i].name);
    ExpectSameImage(cached.pictures[i].billboard, generated.pictures[i].billboard);
    ExpectSameImage(cached.pictures[i].floor, generated.pictures[i].floor);
  }
  ASSERT_EQ(cached.skins.size(), generated.skins.size());
  for (size_t i = 0; i < cached.skins.size(); ++i) {
    SCOPED_TRACE(generated.skins[i].name);
    ExpectSameImage(cached.skins[i].icon, generated.skins[i].icon);
    EXPECT_EQ(cached.skins[i].accessories.size(), generated.skins[i].accessories.size());
    // Builds the meshes from both skins, so the tables read back must also work as input, not just
    // have the right length.
    EXPECT_EQ(CharacterMeshes(cached.skins[i]).size(), CharacterMeshes(generated.skins[i]).size());
  }
  ASSERT_EQ(cached.sceneries.size(), generated.sceneries.size());
  for (size_t i = 0; i < cached.sceneries.size(); ++i) {
    ExpectSameImage(cached.sceneries[i].groundTexture, generated.sceneries[i].groundTexture);
    EXPECT_EQ(cached.sceneries[i].placements.size(), generated.sceneries[i].placements.size());
  }
  ExpectSameImage(cached.ui.button, generated.ui.button);
  ExpectSameImage(cached.ui.coin, generated.ui.coin);
  ASSERT_EQ(cached.sounds.size(), generated.sounds.size());
  for (size_t i = 0; i < cached.sounds.size(); ++i) {
    SCOPED_TRACE(generated.sounds[i].name);
    EXPECT_EQ(cached.sounds[i].name, generated.sounds[i].name);
    EXPECT_EQ(cached.sounds[i].sound.channels, generated.sounds[i].sound.channels);
    EXPECT_EQ(cached.sounds[i].sound.loops, generated.sounds[i].sound.loops);
    EXPECT_TRUE(cached.sounds[i].sound.samples == generated.sounds[i].sound.samples);
  }
}

// Each damage is refused with a log line; generating again and writing puts a good file
// back in its place.
TEST_F(LibraryCacheTest, ADamagedOrForeignFileIsRefusedAndReplaced) {
  // Used both as the bytes to damage and as the expected result, so WriteLibraryCache has to write
  // exactly what EncodeLibrary returns.
  const std::string good = EncodeLibrary(SharedLibrary());
  struct Case {
    const char* name;
    std::function<std::string(std::string)> damage;
    const char* logged;
  };
  // Returns a function that flips the lowest bit of the byte at `at`. The position is captured by
  // value because the lambda outlives this call.
  auto flip = [](size_t at) {
    return [at](std::string b) {
      if (at < b.size()) b[at] ^= 1;
      return b;
    };
  };
  // The expected messages also fix the order of the checks. A file of 20 bytes is still too short
  // for the header; one byte less or more gets past that and disagrees with the size the header
  // gives. Garbage of the right size must be called no library file, so the magic is judged before
  // that size, and a changed version or hash is reported as such and not as a bad checksum.
  const Case cases[] = {
      {"empty", [](std::string) { return std::string(); }, "too few"},
      {"cut inside the header", [](std::string b) { return b.substr(0, 20); }, "too few"},
      {"cut by one byte", [](std::string b) { return b.substr(0, b.size() - 1); }, "header says"},
      {"a byte too many", [](std::string b) { return b + 'x'; }, "header says"},
      {"garbage of the same size", [](std::string b) { return std::string(b.size(), '\x5a'); },
       "not a library file"},
      // The version follows the magic and the format; the sources' hash follows it.
      {"another generator version", flip(12), "another version"},
      {"another build's sources", flip(16), "another version"},
      {"a flipped byte in the art",
       [](std::string b) {
         // The middle of the file, with the size and the header left as they were, so only the
         // checksum can tell.
         b[b.size() / 2] ^= 0x40;
         return b;
       },
       "checksum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(file.parent_path());
    // Overwrites the good file that the round before put back.
    WriteBytes(file, c.damage(good));
    {
      // The block ends the capture before the cache is written again, so only lines from the
      // refused read are searched.
      test::LogCapture log;
      EXPECT_FALSE(ReadLibraryCache(file).has_value());
      EXPECT_TRUE(log.Contains(c.logged)) << (log.lines.empty() ? "" : log.lines.front());
      EXPECT_TRUE(log.Contains("refused"));
    }
    ASSERT_TRUE(WriteLibraryCache(SharedLibrary(), file));
    EXPECT_EQ(ReadBytes(file), good);
  }
}

// A file whose key and checksum hold but whose contents make no sense is refused too.
TEST(LibraryDecode, PixelsThatDoNotFillTheirPictureOrSoundsOfNoChannelOrSamplesAreRefused) {
  const std::function<void(Library&)> breaks[] = {
      [](Library& l) {
        l.ui.coin = {64, 64, std::vector<uint8_t>(10)};
      },
      [](Library& l) {
        l.ui.coin = {-1, 4, {}};
      },
      [](Library& l) {
        l.sounds.push_back({"hum", {engine::kSampleRate, 0, {1, 2}, false}});
      },
      // A sound still waiting for its samples never belongs in the cache.
      [](Library& l) {
        l.sounds.push_back({"BGMenu", {engine::kSampleRate, 2, {}, true}});
      },
  };
  for (const auto& wreck : breaks) {
    Library library;
    wreck(library);
    test::LogCapture log;
    EXPECT_FALSE(DecodeLibrary(EncodeLibrary(library)).has_value());
    EXPECT_TRUE(log.Contains("does not parse"));
  }
  EXPECT_TRUE(DecodeLibrary(EncodeLibrary(Library{})).has_value()) << "an empty library is fine";
}

// What stands where the file should be is looked at before it is read: a folder, or a
// file far larger than any library, is refused without reading it.
TEST_F(LibraryCacheTest, AFolderOrAHugeFileIsRefusedUnread) {
  const std::string good = EncodeLibrary(SharedLibrary());
  struct Case {
    const char* name;
    std::function<void()> place;
    const char* logged;
  };
  const Case cases[] = {
      {"a folder", [&] { fs::create_directories(file / "inside"); }, "not a regular file"},
      // A good header announcing a payload of a gigabyte: sparse, so nothing is written.
      {"a gigabyte",
       [&] {
         fs::create_directories(file.parent_path());
         std::string header = good.substr(0, 96);
         const uint64_t payload = (uint64_t{1} << 30) - header.size();
         std::memcpy(header.data() + 80, &payload, sizeof payload);
         WriteBytes(file, header);
         fs::resize_file(file, uint64_t{1} << 30);
       },
       "more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "cache");
    c.place();
    test::LogCapture log;
    EXPECT_FALSE(ReadLibraryCache(file).has_value());
    EXPECT_TRUE(log.Contains(c.logged)) << (log.lines.empty() ? "" : log.lines.front());
    EXPECT_TRUE(log.Contains("refused"));
  }
}

TEST_F(LibraryCacheTest, AMissingFileIsGeneratedWithoutComplaint) {
  test::LogCapture log;
  // No file is the normal state of a first start, so the read gives nothing and stays silent,
  // unlike a damaged file.
  EXPECT_FALSE(ReadLibraryCache(file).has_value());
  // The message is only evaluated when the check fails, and then there is a first line to show.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// A cache folder that cannot be made is a log line; the art the run has is unharmed.
TEST_F(LibraryCacheTest, AFolderThatCannotBeWrittenIsALogLine) {
  // A plain file under the folder's name stops the folder from being made even for root, whom
  // permission bits would not hold back.
  WriteBytes(dir / "cache", "a file where the folder should be");
  test::LogCapture log;
  EXPECT_FALSE(WriteLibraryCache(SharedLibrary(), file));
  EXPECT_TRUE(log.Contains("art cache: cannot"));
  // The file in the way must keep its contents: the writer may not clear it to make room.
  EXPECT_EQ(ReadBytes(dir / "cache"), "a file where the folder should be");
}

}  // namespace
}  // namespace art
