// The game's folders: the XDG data and state folders, the older doubled data folder
// moved up once, and folders that cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/window/data_folder.hpp"
#include "support/read_only_folder.hpp"
#include "window/window_support.hpp"

namespace {

namespace fs = std::filesystem;

class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep runs side by side out of one another's folders.
    // Anything left under the same name is removed before the folder is made.
    root = fs::temp_directory_path() /
           ("tilefall_folders_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// not as an error.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under `folder`, by path relative to it, with its contents.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> out;
  // A missing folder counts as empty; without this check the iterator below would throw.
  if (!fs::exists(folder)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folders themselves are not recorded, so an empty one left behind does not show in the map.
    // Tests that care about that check fs::exists as well.
    if (entry.is_regular_file()) {
      out[fs::relative(entry.path(), folder).string()] = ReadText(entry.path());
    }
  }
  return out;
}

// Makes the parent folders first, since ofstream creates only the file. The temporary stream
// closes at the end of its statement, so the text is on disk when the call returns.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST_F(FolderTest, DataAndStateFollowTheXdgVariables) {
  // The cases below hold c_str() pointers into these strings, so the strings must live, unchanged,
  // as long as the table.
  const std::string home = root / "home";
  const std::string data = root / "xdg-data";
  const std::string state = root / "xdg-state";
  // A null value means the variable is unset and "" means it is set but empty; the table expects
  // the same folders for both.
  struct Case {
    const char* name;
    const char* dataHome;
    const char* stateHome;
    const char* home;
    fs::path data, state;
  };
  const fs::path local = fs::path(home) / ".local";
  // Without a usable HOME, data and state share this one folder under the working directory. A
  // relative HOME counts as none: "home" gives this folder, not home/.local.
  const fs::path here = fs::current_path() / "tilefall-data";
  const Case cases[] = {
      {"both set", data.c_str(), state.c_str(), home.c_str(), fs::path(data) / "tilefall",
       fs::path(state) / "tilefall"},
      {"neither set", nullptr, nullptr, home.c_str(), local / "share" / "tilefall",
       local / "state" / "tilefall"},
      {"empty values", "", "", home.c_str(), local / "share" / "tilefall",
       local / "state" / "tilefall"},
      {"relative values are ignored", "rel/data", "rel/state", home.c_str(),
       local / "share" / "tilefall", local / "state" / "tilefall"},
      {"only the state set", nullptr, state.c_str(), home.c_str(), local / "share" / "tilefall",
       fs::path(state) / "tilefall"},
      {"no home", nullptr, nullptr, nullptr, here, here},
      {"no home, both set", data.c_str(), state.c_str(), nullptr, fs::path(data) / "tilefall",
       fs::path(state) / "tilefall"},
      {"relative home", nullptr, nullptr, "home", here, here},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These objects restore the variables at the end of the loop body, so no case sees the values
    // of the one before.
    EnvVar dataHome("XDG_DATA_HOME", c.dataHome);
    EnvVar stateHome("XDG_STATE_HOME", c.stateHome);
    EnvVar homeVar("HOME", c.home);
    engine::GameFolders folders = engine::DefaultFolders();
    EXPECT_EQ(folders.data, c.data);
    EXPECT_EQ(folders.state, c.state);
    // The log belongs to the state folder, which matters in the rows where state and data differ.
    EXPECT_EQ(folders.logFile(), c.state / "tilefall.log");
  }
  // Checks that asking for the folders only works out paths: home was never created, though
  // several rows point into it.
  EXPECT_FALSE(fs::exists(home)) << "finding the folders made one";
}

// The cache has a folder of its own: the XDG one, else under home, else beside the data;
// under --data-dir it stays inside that folder.
TEST_F(FolderTest, TheCacheFollowsXdgCacheHomeAndStaysInsideADataDir) {
  const std::string home = root / "home";
  const std::string cache = root / "xdg-cache";
  // As in the table above, null leaves the variable unset.
  struct Case {
    const char* name;
    const char* cacheHome;
    const char* home;
    fs::path cache;
  };
  const Case cases[] = {
      {"set", cache.c_str(), home.c_str(), fs::path(cache) / "tilefall"},
      {"not set", nullptr, home.c_str(), fs::path(home) / ".cache" / "tilefall"},
      {"relative value is ignored", "rel/cache", home.c_str(),
       fs::path(home) / ".cache" / "tilefall"},
      {"no home", nullptr, nullptr, fs::current_path() / "tilefall-data" / "cache"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnvVar cacheHome("XDG_CACHE_HOME", c.cacheHome);
    EnvVar homeVar("HOME", c.home);
    EXPECT_EQ(engine::DefaultFolders().cache, c.cache);
  }
  // An explicit folder is used as given, with no "tilefall" added: root/d gives root/d/cache.
  EXPECT_EQ(engine::FoldersIn(root / "d").cache, root / "d" / "cache");
  EXPECT_FALSE(fs::exists(home)) << "finding the folders made one";
}

// Every file of the older folder ends up in the data folder, byte for byte; a second
// start finds nothing more to move.
TEST_F(FolderTest, TheDoubledFolderIsMovedUpOnceWithNothingLost) {
  const fs::path data = root / "tilefall";
  const std::map<std::string, std::string> files = {
      {"prefs.db", "settings pages"},
      {"prefs.db-wal", "settings not yet checkpointed"},
      {"prefs.db-shm", "index"},
      {"analytics.db", "events"},
      {"prefs.db.corrupt-1", "a damaged file kept aside"},
  };
  for (const auto& [name, text] : files)
    Write(data / "tilefall" / name, text);
  EXPECT_EQ(engine::MoveDoubledFolder(data, root / "state"), static_cast<int>(files.size()));
  EXPECT_EQ(Contents(data), files);
  EXPECT_FALSE(fs::exists(data / "tilefall"));
  EXPECT_FALSE(fs::exists(data / "tilefall.previous"));
  EXPECT_EQ(engine::MoveDoubledFolder(data, root / "state"), 0);
  EXPECT_EQ(Contents(data), files);
}

// A database already in the data folder is the one in use: the older copy stays whole,
// with its -wal file, in tilefall.previous, and is never moved again. Others still move.
TEST_F(FolderTest, ADatabaseAlreadyThereKeepsTheOlderCopyAsideWithItsCompanions) {
  const fs::path data = root / "tilefall";
  Write(data / "prefs.db", "newer settings");
  Write(data / "tilefall" / "prefs.db", "older settings");
  Write(data / "tilefall" / "prefs.db-wal", "older unsaved pages");
  Write(data / "tilefall" / "analytics.db", "events");
  Write(data / "tilefall.previous" / "x", "from an earlier move");
  LogCapture log;
  EXPECT_EQ(engine::MoveDoubledFolder(data, root / "state"), 1);
  EXPECT_EQ(Contents(data), (std::map<std::string, std::string>{
                                {"prefs.db", "newer settings"},
                                {"analytics.db", "events"},
                                {"tilefall.previous/x", "from an earlier move"},
                                {"tilefall.previous-2/prefs.db", "older settings"},
                                {"tilefall.previous-2/prefs.db-wal", "older unsaved pages"},
                            }));
  EXPECT_EQ(Logged(log, "tilefall.previous-2"), 1);
  EXPECT_EQ(engine::MoveDoubledFolder(data, root / "state"), 0);
}

// The older log goes where the log lives now, never into the data folder: its rotated
// copy moves to the state folder, and the one whose name this run's log has is dropped.
TEST_F(FolderTest, TheOlderLogGoesToTheStateFolderOrIsDropped) {
  const fs::path data = root / "share" / "tilefall";
  const fs::path state = root / "state" / "tilefall";
  Write(state / "tilefall.log", "this run\n");
  Write(data / "tilefall" / "tilefall.log", "older log lines\n");
  Write(data / "tilefall" / "tilefall.1.log", "oldest log lines\n");
  Write(data / "tilefall" / "prefs.db", "settings");
  LogCapture log;
  EXPECT_EQ(engine::MoveDoubledFolder(data, state), 2);
  EXPECT_EQ(Contents(data), (std::map<std::string, std::string>{{"prefs.db", "settings"}}));
  EXPECT_EQ(Contents(state), (std::map<std::string, std::string>{
                                 {"tilefall.log", "this run\n"},
                                 {"tilefall.1.log", "oldest log lines\n"},
                             }));
  EXPECT_EQ(Logged(log, "dropped the older tilefall.log"), 1);
}

// What the game makes for the player only the player may look into, whatever the umask
// lets through; a folder that was there keeps its mode.
TEST_F(FolderTest, TheFoldersItMakesAreThePlayersOnly) {
  const mode_t before = umask(022);
  fs::create_directories(root / "there");
  EXPECT_FALSE(engine::PrepareFolder(root / "home" / ".local" / "share" / "tilefall", "data"));
  EXPECT_FALSE(engine::PrepareFolder(root / "there", "data"));
  umask(before);
  for (const fs::path& made :
       {root / "home", root / "home" / ".local", root / "home" / ".local" / "share",
        root / "home" / ".local" / "share" / "tilefall"}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::mask, fs::perms::owner_all) << made;
  }
  EXPECT_EQ(fs::status(root / "there").permissions() & fs::perms::mask,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                fs::perms::others_read | fs::perms::others_exec);
}

TEST_F(FolderTest, AFolderThatCannotBeUsedIsNamedWithTheReason) {
  // A plain file where a folder is wanted: the cases try it both as the folder itself and as a
  // parent of one.
  Write(root / "file", "x");
  struct Case {
    fs::path folder;
    const char* message;  // null: ready
  };
  const Case cases[] = {
      {root / "new" / "deeper", nullptr},
      {root / "file", "cannot create the data folder "},
      {root / "file" / "below", "cannot create the data folder "},
      {root / "read-only", " cannot be written: Permission denied"},
      {root / "read-only" / "below", "cannot create the data folder "},
  };
  ReadOnlyFolder::OpenToEveryone(root);
  ReadOnlyFolder::OpenToEveryone(root / "new");
  // A named local, so that it lives through the whole loop: both read-only cases depend on it.
  ReadOnlyFolder readOnly(root / "read-only");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // An empty result means the folder is ready; otherwise it holds the text to show.
    std::optional<std::string> problem = engine::PrepareFolder(c.folder, "data");
    if (!c.message) {
      // The message after << is evaluated only when the check fails, which is when problem holds a
      // value to read.
      EXPECT_FALSE(problem) << *problem;
      EXPECT_TRUE(fs::is_directory(c.folder));
    } else {
      // Fatal, because the next lines read the text, and an empty optional has none.
      ASSERT_TRUE(problem);
      EXPECT_NE(problem->find(c.message), std::string::npos) << *problem;
      // The reason alone is not enough: the message must also name the folder that was asked for.
      EXPECT_NE(problem->find(c.folder.string()), std::string::npos) << *problem;
    }
  }
}

}  // namespace
