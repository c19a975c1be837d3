#include "engine/window/data_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <system_error>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "tilefall";

// An absolute XDG value, or nothing: the XDG rules say to ignore relative ones.
std::optional<fs::path> XdgFolder(const char* variable) {
  const char* value = std::getenv(variable);
  // A variable set to nothing counts as unset.
  if (!value || !*value) return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

// The XDG folder, else the one under the home folder, else nothing.
std::optional<fs::path> BaseFolder(const char* variable, const char* underHome) {
  if (auto xdg = XdgFolder(variable)) return *xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home || !fs::path(home).is_absolute()) return std::nullopt;
  return fs::path(home) / underHome;
}

// Makes `folder` and every missing folder above it, each 0700: what the game keeps is
// the player's alone. Folders already there keep their modes.
void MakePrivateFolders(const fs::path& folder, std::error_code& ec) {
  if (fs::is_directory(folder, ec)) return;
  ec.clear();
  const fs::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder) {
    MakePrivateFolders(parent, ec);
    if (ec) return;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    ec = std::error_code(errno, std::generic_category());
  }
}

// A database's companions move with it: "prefs.db-wal" belongs to "prefs.db".
std::string GroupOf(const std::string& name) {
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    size_t n = std::strlen(suffix);
    // The name must be longer than the suffix, so a file called just "-wal" forms its own group
    // instead of one with an empty name.
    if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0) {
      return name.substr(0, name.size() - n);
    }
  }
  return name;
}

fs::path FreeName(const fs::path& base) {
  std::error_code ec;
  fs::path name = base;
  // is_symlink also catches a link whose target is gone, which exists reports as absent. If "x" is
  // taken, "x-2" is tried, then "x-3".
  for (int n = 2; fs::exists(name, ec) || fs::is_symlink(name, ec); ++n) {
    name = base.string() + "-" + std::to_string(n);
  }
  return name;
}

// Moves one group up unless any of its names is taken; the number of entries moved.
int MoveGroup(const std::vector<fs::path>& entries, const fs::path& data) {
  // All names are checked before the first rename, so a taken name keeps the whole group back and
  // a database is not parted from its journal.
  std::error_code ec;
  for (const fs::path& entry : entries) {
    if (fs::exists(data / entry.filename(), ec) || fs::is_symlink(data / entry.filename(), ec)) {
      Log("data folder: ", (data / entry.filename()).string(), " is already there; the older ",
          entry.filename().string(), " is kept");
      return 0;
    }
  }
  int moved = 0;
  for (const fs::path& entry : entries) {
    fs::rename(entry, data / entry.filename(), ec);
    if (ec) {
      Log("data folder: cannot move ", entry.string(), " to ", data.string(), ": ", ec.message());
      continue;
    }
    ++moved;
  }
  return moved;
}

// The older folder's log and its rotated copy belong with the log, in the state folder;
// one whose name is taken there (the log this run writes) is dropped.
bool IsLog(const fs::path& entry, const fs::path& state) {
  const fs::path log = GameFolders{{}, state, {}}.logFile();
  const fs::path name = entry.filename();
  return name == log.filename() || name == log::RotatedCopy(log).filename();
}

int MoveLog(const fs::path& entry, const fs::path& state) {
  std::error_code ec;
  const fs::path target = state / entry.filename();
  if (!fs::exists(target, ec) && !fs::is_symlink(target, ec)) {
    fs::rename(entry, target, ec);
    if (!ec) {
      Log("data folder: moved the older ", entry.filename().string(), " to ", state.string());
      return 1;
    }
  }
  fs::remove(entry, ec);
  Log("data folder: dropped the older ", entry.filename().string(), "; the log is in ",
      state.string());
  return 0;
}

}  // namespace

// With HOME as /home/u and no XDG variables, data becomes /home/u/.local/share/tilefall. Without a
// usable home the current folder serves, where data and state share one folder.
GameFolders DefaultFolders() {
  const fs::path here = fs::current_path() / "tilefall-data";
  std::optional<fs::path> data = BaseFolder("XDG_DATA_HOME", ".local/share");
  std::optional<fs::path> state = BaseFolder("XDG_STATE_HOME", ".local/state");
  std::optional<fs::path> cache = BaseFolder("XDG_CACHE_HOME", ".cache");
  return {data ? *data / kFolderName : here, state ? *state / kFolderName : here,
          cache ? *cache / kFolderName : here / "cache"};
}

std::optional<std::string> PrepareFolder(const fs::path& folder, const char* what) {
  std::error_code ec;
  MakePrivateFolders(folder, ec);
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    return std::string("cannot create the ") + what + " folder " + folder.string() + ": " +
           ec.message();
  }
  // The effective user's rights, as every file the game makes will have them.
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return std::string("the ") + what + " folder " + folder.string() +
           " cannot be written: " + std::strerror(errno);
  }
  return std::nullopt;
}

int MoveDoubledFolder(const fs::path& data, const fs::path& state) {
  const fs::path old = data / kFolderName;
  std::error_code ec;
  if (!fs::is_directory(old, ec) || fs::is_symlink(old, ec)) return 0;
  std::map<std::string, std::vector<fs::path>> groups;
  std::vector<fs::path> logs;
  for (const fs::directory_entry& entry : fs::directory_iterator(old, ec)) {
    if (IsLog(entry.path(), state)) {
      logs.push_back(entry.path());
    } else {
      groups[GroupOf(entry.path().filename().string())].push_back(entry.path());
    }
  }
  if (ec) {
    Log("data folder: cannot read the older folder ", old.string(), ": ", ec.message());
    return 0;
  }
  int moved = 0;
  for (const fs::path& log : logs)
    moved += MoveLog(log, state);
  for (const auto& [group, entries] : groups)
    moved += MoveGroup(entries, data);
  if (moved > 0) Log("data folder: moved ", moved, " files up from ", old.string());
  if (fs::is_empty(old, ec) && !ec) {
    fs::remove(old, ec);
    return moved;
  }
  fs::path kept = FreeName(data / (std::string(kFolderName) + ".previous"));
  fs::rename(old, kept, ec);
  if (ec) {
    Log("data folder: cannot rename ", old.string(), ": ", ec.message());
  } else {
    Log("data folder: what could not be moved up is kept in ", kept.string());
  }
  return moved;
}

bool StorageLasts() {
#ifdef __EMSCRIPTEN__
  // Set by the page once IndexedDB has loaded the folders.
  return EM_ASM_INT({ return Module.tilefallStorage && Module.tilefallStorage.ok ? 1 : 0; }) != 0;
#else
  return true;
#endif
}

}  // namespace engine
