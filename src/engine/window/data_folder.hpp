#pragma once
// Where the game keeps its files: stored settings and local service records in the data
// folder, the diagnostic log in the state folder.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct GameFolders {
  std::filesystem::path data;   // prefs.db, analytics.db, attribution.db
  std::filesystem::path state;  // tilefall.log and its rotated copy
  std::filesystem::path cache;  // what can be made again: the generated art

  std::filesystem::path logFile() const { return state / "tilefall.log"; }
};

// $XDG_DATA_HOME/tilefall and $XDG_STATE_HOME/tilefall, each defaulting under $HOME
// (.local/share, .local/state); a relative XDG value is ignored. A folder with neither is
// tilefall-data in the working directory. The cache folder is $XDG_CACHE_HOME/tilefall
// (.cache under $HOME), else tilefall-data/cache. Makes nothing.
GameFolders DefaultFolders();

// One folder for everything (--data-dir), the cache in a folder of its own inside it.
inline GameFolders FoldersIn(const std::filesystem::path& dir) {
  return {dir, dir, dir / "cache"};
}

// Makes the folder if missing, and any missing folder above it, each 0700 (only the
// player may look in), and checks that files can be made in it. Nothing when it
// is ready; otherwise what is wrong, e.g. "cannot create the data folder X: Not a
// directory". `what` names the folder in the message.
std::optional<std::string> PrepareFolder(const std::filesystem::path& folder, const char* what);

// Earlier versions kept the data one level deeper, in <data>/tilefall/. Moves what is
// there up into `data`, once, with a log line per move. A database is moved with its
// -wal and -shm files; one whose name is already taken in `data` stays in the old folder,
// which is then renamed to <data>/tilefall.previous (or .previous-2, ...) so nothing is
// lost and nothing is moved twice. The older log and its rotated copy go to the `state`
// folder instead, or are dropped where that name is taken (by the log of this run).
// Returns the number of entries moved.
int MoveDoubledFolder(const std::filesystem::path& data, const std::filesystem::path& state);

// Whether what is written to the folders outlasts the run. A browser may refuse the page
// its storage (private browsing, no quota); on the desktop it always lasts.
bool StorageLasts();

}  // namespace engine
