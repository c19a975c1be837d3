#pragma once
// The stored settings: integers, floats and strings by key, in one SQLite file in the
// data folder. Every Set is committed when it returns. Each key is read from the file once
// and then from a copy the writes keep up to date (one process owns the file). A read of an absent
// key, or of a key stored with another type, returns the caller's default. Every write emits the
// trace event "pref" {key, value}.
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

  // Opens or creates the store; never fails. A missing folder is created. A file SQLite
  // finds damaged is renamed to "<file>.corrupt-<n>" and a fresh one is used. Any other
  // trouble (no permission, a full disk, another process holding it) leaves the file as
  // it is. When no file can be used the settings live in memory for this run, with one
  // log line, and fellBackToMemory() tells the game to say so on screen.
  static std::unique_ptr<PlayerPrefs> Open(const std::filesystem::path& file,
                                           Sync sync = Sync::Normal);
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  // A value of another type than the one read gives one log line per key and value.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // As GetInt, with the value held to [min, max] (one log line when it lies outside).
  int GetInt(std::string_view key, int defaultValue, int min, int max) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  // True once committed; false, with a log line, when the write was refused or failed.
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
  // The key's row when it holds a value of the SQLite type wanted, else null. Reports a
  // value of another type once; `fallback` names what is read instead.
  const Row* Find(std::string_view key, int type, const std::string& fallback) const;
  // Reads go to the file once per key; writes keep the copy up to date.
  const Row* Lookup(std::string_view key) const;
  void Remember(std::string_view key, const Stored& value);
  void ReportOnce(std::string line) const;

  void ReportCheckpointFailure();

  sqlite::Db db_;
  std::unique_ptr<Checkpointer> checkpointer_;  // for a file on disk
  sqlite::Stmt select_;
  sqlite::Stmt upsert_;
  sqlite::Stmt keys_;
  std::filesystem::path path_ = kMemory;
  bool fellBack_ = false;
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
