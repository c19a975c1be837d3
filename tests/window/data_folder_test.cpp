// The default save folder: the platform's per-user folder, else one in the working
// directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/window/data_folder.hpp"
#include "window/window_support.hpp"

namespace {

namespace fs = std::filesystem;

TEST(DataFolder, PerUserFolderOrTheWorkingDirectory) {
  fs::path home =
      fs::temp_directory_path() / ("tilefall_data_folder_home-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  const std::string xdg = home / "xdg";
  struct Case {
    const char* dataHome;
    const char* home;
    fs::path expected;
    bool made;
  };
  const Case cases[] = {
      {xdg.c_str(), nullptr, fs::path(xdg) / "tilefall" / "tilefall", true},
      {nullptr, home.c_str(), home / ".local" / "share" / "tilefall" / "tilefall", true},
      {nullptr, nullptr, fs::current_path() / "tilefall-data", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EnvVar dataHome("XDG_DATA_HOME", c.dataHome);
    EnvVar homeVar("HOME", c.home);
    fs::path folder = engine::DefaultDataFolder();
    EXPECT_EQ((folder / "f").lexically_normal(), (c.expected / "f").lexically_normal());
    if (c.made) {
      EXPECT_TRUE(fs::is_directory(folder));
    }
  }
  fs::remove_all(home);
}

}  // namespace
