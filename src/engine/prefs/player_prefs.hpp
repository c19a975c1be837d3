#pragma once
// The stored settings: integers, floats and strings by key, in one SQLite file in the
// data folder. A Set that returns true is committed. Each key is read from the file once
// and then from a copy the writes keep up to date (one process owns the file). A read of an
// absent key returns the caller's default; a number stored as another SQLite type is read
// when it converts exactly. A write the file cannot take yet (another program holds it, the
// disk is full) is kept in memory, read back from there and saved by a later
// SaveUnsaved(). Every committed write emits the trace event "pref" {key, value}.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/prefs/sqlite_handle.hpp"

namespace engine {

class Checkpointer;

class PlayerPrefs {
 public:
  // How hard a commit waits for the disk. Normal survives a killed process; only a
  // power loss or an OS crash can take the last writes with it.
  enum class Sync { Normal, Full };

  static constexpr const char* kMemory = ":memory:";
  static std::filesystem::path FileIn(const std::filesystem::path& dataDir);

  // How long a write waits for another program to let go of the file, and how long the
  // last attempt to save what is kept in memory waits when the store closes.
  static constexpr std::chrono::milliseconds kBusyWait{100};
  static constexpr std::chrono::milliseconds kCloseWait{3000};

  // Opens or creates the store; never fails. A missing folder is created. A file SQLite
  // finds damaged is renamed to "<file>.corrupt-<n>" and a fresh one is used. Any other
  // trouble (no permission, a full disk, another process holding it, another program's
  // database) leaves the file as it is. When no file can be used the settings live in
  // memory for this run, with one log line, and fellBackToMemory() tells the game to say so
  // on screen.
  static std::unique_ptr<PlayerPrefs> Open(const std::filesystem::path& file,
                                           Sync sync = Sync::Normal);
  // A store in memory standing for a file this run must not use; fellBackToMemory().
  static std::unique_ptr<PlayerPrefs> InMemoryInsteadOfFile();
  // Tries once more, waiting up to kCloseWait, to save what is kept in memory.
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  // A value that is not a number of the type read (text "seven", 37.5 read as an int, a
  // string read from a number) gives the default and one log line per key and value.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // As GetInt, with the value held to [min, max] (one log line when it lies outside).
  int GetInt(std::string_view key, int defaultValue, int min, int max) const;
  // A value beyond the range of a float reads as the largest float of its sign.
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  // True once committed; false when the write was refused (with a log line) or is kept
  // in memory for later (one log line until it is saved).
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  // Every key held, sorted; for tools and tests.
  std::vector<std::string> Keys() const;

  // Copies committed writes into the main file on the calling thread, after any
  // background checkpoint has finished; without waiting on readers or writers.
  // Automatic checkpoints are off so no write pays for one.
  bool Checkpoint();
  // Asks the store's own thread for a checkpoint and returns at once (scene loads do
  // this). Writes stay durable meanwhile; a failure is logged at the next call.
  void CheckpointInBackground();
  // Blocks until the checkpoints asked for in the background have run; for tools and
  // tests.
  void WaitForBackgroundCheckpoint();

  // Writes every value kept in memory in one transaction, waiting up to `wait` for the
  // file; true when nothing is left unsaved. Logs once when it succeeds.
  bool SaveUnsaved(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // True while some written values are only in memory.
  bool hasUnsaved() const { return !unsaved_.empty(); }

  // The file in use, or kMemory when the settings are not on disk.
  const std::filesystem::path& path() const { return path_; }
  bool onDisk() const { return path_ != kMemory; }
  // True when a settings file was wanted but could not be used: nothing is saved.
  bool fellBackToMemory() const { return fellBack_; }

  // The store game code reads through; set by whoever opens it, cleared when it dies.
  static PlayerPrefs* instance();
  static void SetInstance(PlayerPrefs* prefs);

 private:
  using Stored = std::variant<int, float, std::string_view>;
  // One key's row as SQLite holds it; type is SQLITE_NULL for an absent key.
  struct Row {
    int type = 0;
    int64_t integer = 0;
    double real = 0;
    std::string text;
  };

  PlayerPrefs() = default;
  // 0 (SQLITE_OK) when the file is open and ready, else the SQLite result code.
  int Connect(const std::filesystem::path& file, Sync sync, std::string& error);
  void Disconnect();
  void ConnectInMemory(Sync sync);
  bool Store(std::string_view key, const Stored& value);
  // One upsert; the SQLite result code (SQLITE_DONE on success).
  int Write(std::string_view key, const Row& row);
  // Reads go to the file once per key; writes keep the copy up to date.
  const Row* Lookup(std::string_view key) const;
  void ReportOnce(std::string line) const;
  void TraceWrite(std::string_view key, const Row& row) const;

  void ReportCheckpointFailure();

  sqlite::Db db_;
  std::unique_ptr<Checkpointer> checkpointer_;  // for a file on disk
  sqlite::Stmt select_;
  sqlite::Stmt upsert_;
  sqlite::Stmt keys_;
  std::filesystem::path path_ = kMemory;
  bool fellBack_ = false;
  // Written but not yet in the file, by key; the latest value of each.
  std::map<std::string, Row, std::less<>> unsaved_;
  mutable std::set<std::string, std::less<>> reported_;
  mutable std::map<std::string, Row, std::less<>> rows_;
};

// The shared store's settings. While none is installed reads return the default and
// writes are dropped, with one log line.
namespace prefs {
int GetInt(std::string_view key, int defaultValue);
int GetInt(std::string_view key, int defaultValue, int min, int max);
float GetFloat(std::string_view key, float defaultValue);
std::string GetString(std::string_view key, std::string_view defaultValue);
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
}  // namespace prefs

}  // namespace engine
