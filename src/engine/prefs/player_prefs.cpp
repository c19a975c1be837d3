/*
 * Keeps typed settings in SQLite behind a cache of rows in memory. Opening tries the file first,
 * sets it aside and retries once if it is damaged, and otherwise falls back to a store in memory.
 * A read goes through the cached row, then a type check, then the caller's default; a write must
 * be committed before the cache and the trace see it. Statements, cache and background
 * checkpointer belong to one connection and are torn down together. The free functions at the end
 * forward to whichever store is installed as the shared one.
 */
#include "engine/prefs/player_prefs.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/prefs/checkpointer.hpp"

namespace engine {
namespace {

// Not owned: whoever opened the store keeps it alive, and its destructor clears this pointer so
// that later calls find no store rather than a dead one.
PlayerPrefs* sharedInstance = nullptr;
// Set by the first dropped write so that later ones stay quiet; installing a store arms the
// warning again.
bool warnedNoStore = false;

// Another process holds the file: leave it alone rather than treat it as damaged.
constexpr int kBusyTimeoutMs = 50;

// The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool IsInUse(int rc) {
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Only what SQLite calls damage moves a file aside; no permission or no room does not.
bool IsDamaged(int rc) {
  return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}

const char* TypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a float";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "bytes";
    default:
      return "nothing";
  }
}

// SQLite takes a file of zero bytes for a new database, so one cut to nothing opens without an
// error. This test is what lets Open mention it in the log. A missing file gives false.
bool IsEmptyFile(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 &&
         !ec;
}

using sqlite::ErrorText;
using sqlite::Exec;

// On failure SQLite leaves raw null, so out ends up empty and error names the SQL that did not
// compile. The persistent flag tells SQLite that the statement will be kept and reused for long.
int Prepare(sqlite3* db, const char* sql, sqlite::Stmt& out, std::string& error) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  if (rc != SQLITE_OK) error = std::string(sql) + ": " + ErrorText(db, rc);
  return rc;
}

// Leaves a statement ready for its next use and releases its read snapshot.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~ResetOnExit() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // Bindings outlive a reset. They point into the caller's key and text, which may be gone once
    // the call returns, so they are cleared too.
    sqlite3_clear_bindings(stmt_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

int BindKey(sqlite3_stmt* stmt, std::string_view key) {
  // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so key must stay alive until
  // the statement is reset or rebound.
  return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  // Appends to the whole name, so "prefs.db" with "-wal" gives "prefs.db-wal", the name SQLite
  // itself uses for the log.
  return std::filesystem::path(file.string() + suffix);
}

// Renames file (and its -wal / -shm companions) to the first free "<file>.corrupt-<n>".
bool MoveAside(const std::filesystem::path& file) {
  std::error_code ec;
  int n = 1;
  while (std::filesystem::exists(WithSuffix(file, ".corrupt-" + std::to_string(n)), ec))
    ++n;
  std::filesystem::path target = WithSuffix(file, ".corrupt-" + std::to_string(n));
  // The main file goes first: if this rename fails, nothing has moved and the caller can still
  // leave everything in place.
  std::filesystem::rename(file, target, ec);
  if (ec) {
    Log("prefs: cannot move ", file.string(), " aside: ", ec.message());
    return false;
  }
  // The log belongs to the damaged file and must not sit beside the fresh one. Moved to
  // "prefs.db.corrupt-1-wal", it still matches its main file's new name. A failure here does not
  // undo the move.
  for (const char* companion : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (std::filesystem::exists(WithSuffix(file, companion), ignored)) {
      std::filesystem::rename(WithSuffix(file, companion), WithSuffix(target, companion), ignored);
    }
  }
  Log("prefs: moved the damaged settings file to ", target.string(), "; starting fresh");
  return true;
}

}  // namespace

std::filesystem::path PlayerPrefs::FileIn(const std::filesystem::path& dataDir) {
  return dataDir / "prefs.db";
}

std::unique_ptr<PlayerPrefs> PlayerPrefs::Open(const std::filesystem::path& file, Sync sync) {
  std::unique_ptr<PlayerPrefs> prefs(new PlayerPrefs());
  // Memory asked for by name is not a fallback, so fellBack_ stays false on this path.
  if (file == kMemory) {
    prefs->ConnectInMemory(sync);
    return prefs;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    Log("prefs: cannot create folder ", file.parent_path().string(), ": ", ec.message(),
        "; settings are kept in memory for this run");
    prefs->ConnectInMemory(sync);
    prefs->fellBack_ = true;
    return prefs;
  }
  // Has to run before Connect, which writes the table and so leaves the file no longer empty.
  if (IsEmptyFile(file)) Log("prefs: ", file.string(), " is empty; starting with fresh settings");
  std::string error;
  int rc = prefs->Connect(file, sync, error);
  if (rc != SQLITE_OK && IsDamaged(rc)) {
    Log("prefs: ", file.string(), " is damaged: ", error);
    // Closes the connection and its statements before the file is renamed under them.
    prefs->Disconnect();
    // One retry only. If the file cannot be moved, rc keeps the damage code and the code below
    // switches to memory.
    if (MoveAside(file)) rc = prefs->Connect(file, sync, error);
    if (rc != SQLITE_OK) Log("prefs: no usable settings file; settings are kept in memory");
  } else if (rc != SQLITE_OK) {
    const char* why = IsInUse(rc) ? " is in use (" : " cannot be used (";
    Log("prefs: ", file.string(), why, error,
        "); the file is left as it is and settings are kept in memory for this run");
  }
  if (rc != SQLITE_OK) {
    // Connect starts by disconnecting, so whatever a failed attempt left half open is dropped
    // here.
    prefs->ConnectInMemory(sync);
    prefs->fellBack_ = true;
  }
  return prefs;
}

PlayerPrefs::~PlayerPrefs() {
  if (sharedInstance == this) sharedInstance = nullptr;
  Disconnect();
}

// Each step runs only while rc is still SQLITE_OK, so the first failure is the one returned, with
// its text in error. A failure can leave db_ open; callers follow it with Disconnect or another
// Connect.
int PlayerPrefs::Connect(const std::filesystem::path& file, Sync sync, std::string& error) {
  Disconnect();
  sqlite3* raw = nullptr;
  // NOMUTEX turns off SQLite's own locking on this connection, and the row cache has no lock
  // either, so a store must not be used from two threads at once.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  // SQLite usually hands back a handle even when opening fails. Owning it before the check gets it
  // closed, and ErrorText can still read it.
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    error = ErrorText(raw, rc);
    return rc;
  }
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  sqlite3* db = db_.get();
  // SQLite opens a file it may not write read-only; no write would ever be kept.
  if (sqlite3_db_readonly(db, "main") == 1) {
    error = "the file cannot be written";
    // Counts neither as damage nor as in use, so Open leaves the file where it is and falls back
    // to memory.
    return SQLITE_READONLY;
  }
  // The full check: a quick one passes rows out of key order, which lookups then miss.
  std::string check;
  rc = Exec(db, "PRAGMA integrity_check", &check, error);
  if (rc == SQLITE_OK && check != "ok") {
    error = "integrity check: " + check;
    return SQLITE_CORRUPT;
  }
  std::string mode;
  if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA journal_mode=WAL", &mode, error);
  if (rc == SQLITE_OK && mode != "wal" && file != kMemory) {
    error = "journal mode stays " + mode;
    return SQLITE_CANTOPEN;
  }
  // NORMAL: in WAL mode a commit is in the OS's hands when the call returns, so a
  // killed process loses nothing; it skips the fsync per write that FULL pays
  // (bench/prefs.cpp measures both). Only power loss or an OS crash can drop the
  // last writes. Checkpoints still sync the main file.
  const char* syncPragma =
      sync == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  if (rc == SQLITE_OK) rc = Exec(db, syncPragma, nullptr, error);
  // Without automatic checkpoints the log keeps growing while the store is open, until Checkpoint
  // or CheckpointInBackground copies it into the main file.
  if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, error);
  if (rc == SQLITE_OK) {
    // The value column has no declared type, so SQLite stores what is bound without converting it:
    // 2.0 stays a float and is not turned into the integer 2. The type check in Find relies on
    // this.
    rc = Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)"
              " WITHOUT ROWID",
              nullptr, error);
  }
  if (rc == SQLITE_OK) rc = Prepare(db, "SELECT value FROM prefs WHERE key=?1", select_, error);
  if (rc == SQLITE_OK) {
    rc = Prepare(db,
                 "INSERT INTO prefs(key, value) VALUES(?1, ?2)"
                 " ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                 upsert_, error);
  }
  if (rc == SQLITE_OK) rc = Prepare(db, "SELECT key FROM prefs ORDER BY key", keys_, error);
  // Set only after everything else worked, so path() and onDisk() never name a file that failed to
  // open.
  if (rc == SQLITE_OK) path_ = file;
  if (rc == SQLITE_OK && file != kMemory) checkpointer_ = std::make_unique<Checkpointer>(file);
  return rc;
}

void PlayerPrefs::Disconnect() {
  // Goes first: its destructor runs a checkpoint still pending and joins the thread, so its own
  // connection is closed before this one. The statements follow, as they must be finalized before
  // their connection closes.
  checkpointer_.reset();
  select_.reset();
  upsert_.reset();
  keys_.reset();
  db_.reset();
  // Cached rows describe the old connection's contents and would hide those of the next one.
  rows_.clear();
  path_ = kMemory;
}

void PlayerPrefs::ConnectInMemory(Sync sync) {
  std::string error;
  if (Connect(kMemory, sync, error) != SQLITE_OK) {
    Log("prefs: cannot open a store in memory: ", error, "; settings are not kept");
    // Leaves the store without statements: reads then return defaults, and Store refuses writes
    // with a log line.
    Disconnect();
  }
}

// The pointer refers to a map node. It survives inserts of other keys, but not an erase after a
// failed write or a Disconnect.
const PlayerPrefs::Row* PlayerPrefs::Lookup(std::string_view key) const {
  if (auto it = rows_.find(key); it != rows_.end()) return &it->second;
  sqlite3_stmt* select = select_.get();
  if (!select) return nullptr;
  ResetOnExit reset(select);
  int rc = BindKey(select, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(select);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Log("prefs: cannot read \"", key, "\": ", ErrorText(db_.get(), rc));
    // A failed read is not cached, so the next read of this key asks SQLite again.
    return nullptr;
  }
  Row row;
  // An absent key is cached as SQLITE_NULL, so asking for it repeatedly does not query the file
  // again.
  row.type = rc == SQLITE_ROW ? sqlite3_column_type(select, 0) : SQLITE_NULL;
  if (row.type == SQLITE_INTEGER) row.integer = sqlite3_column_int64(select, 0);
  if (row.type == SQLITE_FLOAT) row.real = sqlite3_column_double(select, 0);
  if (row.type == SQLITE_TEXT) {
    const unsigned char* text = sqlite3_column_text(select, 0);
    // Asked for after the text, since fetching the text may convert the value and change its byte
    // count. The copy is made before the reset, which ends the life of SQLite's pointer.
    int bytes = sqlite3_column_bytes(select, 0);
    if (text) row.text.assign(reinterpret_cast<const char*>(text), bytes);
  }
  return &rows_.emplace(std::string(key), std::move(row)).first->second;
}

// Builds the row that Lookup would have read back, with the same type codes, so a read after a
// write needs no query. Call it only once the write is committed.
void PlayerPrefs::Remember(std::string_view key, const Stored& value) {
  Row row;
  std::visit(
      [&row](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, int>) row = {SQLITE_INTEGER, v, 0, {}};
        if constexpr (std::is_same_v<V, float>) row = {SQLITE_FLOAT, 0, v, {}};
        if constexpr (std::is_same_v<V, std::string_view>)
          row = {SQLITE_TEXT, 0, 0, std::string(v)};
      },
      value);
  rows_.insert_or_assign(std::string(key), std::move(row));
}

const PlayerPrefs::Row* PlayerPrefs::Find(std::string_view key, int type,
                                          const std::string& fallback) const {
  const Row* row = Lookup(key);
  // An absent key and a failed read both lead to the default; the failure has already been logged
  // by Lookup.
  if (!row || row->type == SQLITE_NULL) return nullptr;
  if (row->type == type) return row;
  ReportOnce("prefs: \"" + std::string(key) + "\" holds " + TypeName(row->type) + ", not " +
             TypeName(type) + "; reading " + fallback);
  return nullptr;
}

void PlayerPrefs::ReportOnce(std::string line) const {
  // The whole line is the identity, so the same mismatch read with another default is logged once
  // more.
  if (reported_.insert(line).second) Log(line);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
  const Row* row = Find(key, SQLITE_INTEGER, std::to_string(defaultValue));
  if (!row) return defaultValue;
  // Compared as 64-bit values before narrowing: a stored 3000000000 exceeds 2147483647 and gives
  // the default, not a wrapped number.
  if (row->integer < std::numeric_limits<int>::min() ||
      row->integer > std::numeric_limits<int>::max()) {
    ReportOnce("prefs: \"" + std::string(key) + "\" holds " + std::to_string(row->integer) +
               ", beyond the range of an int; reading " + std::to_string(defaultValue));
    return defaultValue;
  }
  return static_cast<int>(row->integer);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue, int min, int max) const {
  int value = GetInt(key, defaultValue);
  if (value >= min && value <= max) return value;
  // The default is held to the range too: an absent key with default 12 and range 0..10 returns
  // 10. Needs min <= max, as std::clamp does.
  int held = std::clamp(value, min, max);
  ReportOnce("prefs: \"" + std::string(key) + "\" holds " + std::to_string(value) + ", outside " +
             std::to_string(min) + ".." + std::to_string(max) + "; reading " +
             std::to_string(held));
  return held;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  const Row* row = Find(key, SQLITE_FLOAT, json::Value(defaultValue).Dump());
  // SetFloat widened the float to a double, which is exact, so narrowing it again returns the same
  // value.
  return row ? static_cast<float>(row->real) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const Row* row = Find(key, SQLITE_TEXT, json::Value(defaultValue).Dump());
  return row ? row->text : std::string(defaultValue);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
  return Store(key, value);
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
  // SQLite turns a bound NaN into NULL, which Find would take for an absent key.
  if (std::isnan(value)) {
    Log("prefs: not storing NaN under \"", key, "\"");
    return false;
  }
  return Store(key, value);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  return Store(key, value);
}

// Runs the upsert outside any explicit transaction, so a step that ends in SQLITE_DONE has
// committed. Cache and trace come after that point and never show a write that failed.
bool PlayerPrefs::Store(std::string_view key, const Stored& value) {
  if (!upsert_) {
    Log("prefs: store is not open; \"", key, "\" is not kept");
    return false;
  }
  sqlite3_stmt* stmt = upsert_.get();
  ResetOnExit reset(stmt);
  int rc = BindKey(stmt, key);
  if (rc == SQLITE_OK) {
    rc = std::visit(
        [stmt](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, int>) return sqlite3_bind_int64(stmt, 2, v);
          if constexpr (std::is_same_v<V, float>) return sqlite3_bind_double(stmt, 2, v);
          if constexpr (std::is_same_v<V, std::string_view>) {
            // Not copied by SQLite: value must outlive the step, which it does because the binding
            // is cleared before this method returns.
            return sqlite3_bind_text(stmt, 2, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
          }
        },
        value);
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    Log("prefs: cannot store \"", key, "\": ", ErrorText(db_.get(), rc));
    // Drops the cached copy so that the next read takes the file's word for what the key holds.
    if (auto it = rows_.find(key); it != rows_.end()) rows_.erase(it);  // read it again
    return false;
  }
  Remember(key, value);
  json::Value traced = std::visit([](const auto& v) { return json::Value(v); }, value);
  Trace::Emit("pref", json::Value::Object({{"key", key}, {"value", std::move(traced)}}));
  return true;
}

std::vector<std::string> PlayerPrefs::Keys() const {
  std::vector<std::string> keys;
  // Reads the table rather than the cache, which holds only keys already touched and also
  // remembers absent ones. The order is by byte, so "Zoom" comes before "audio".
  if (!keys_) return keys;
  ResetOnExit reset(keys_.get());
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(keys_.get())) == SQLITE_ROW) {
    keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(keys_.get(), 0)));
  }
  if (rc != SQLITE_DONE) Log("prefs: cannot list keys: ", ErrorText(db_.get(), rc));
  return keys;
}

bool PlayerPrefs::Checkpoint() {
  if (!db_) return false;
  // Two checkpoints cannot run on one file at once; without the wait this one could come back as
  // SQLITE_BUSY.
  WaitForBackgroundCheckpoint();
  int rc =
      sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) Log("prefs: checkpoint failed: ", ErrorText(db_.get(), rc));
  return rc == SQLITE_OK;
}

void PlayerPrefs::CheckpointInBackground() {
  if (!checkpointer_) return;
  // Logs what an earlier run left behind before asking for the next, because the thread keeps only
  // its latest failure.
  ReportCheckpointFailure();
  checkpointer_->Request();
}

void PlayerPrefs::WaitForBackgroundCheckpoint() {
  if (!checkpointer_) return;
  checkpointer_->WaitIdle();
  // The thread records a failure before it goes idle, so after the wait this sees the outcome of
  // the last run.
  ReportCheckpointFailure();
}

// Needs a checkpointer; both callers return early when there is none. Taking the failure clears
// it, so it is logged once.
void PlayerPrefs::ReportCheckpointFailure() {
  if (std::string failure = checkpointer_->TakeFailure(); !failure.empty()) Log(failure);
}

PlayerPrefs* PlayerPrefs::instance() {
  return sharedInstance;
}

void PlayerPrefs::SetInstance(PlayerPrefs* prefs) {
  sharedInstance = prefs;
  if (prefs) warnedNoStore = false;
}

namespace prefs {
namespace {

void DropWrite(std::string_view key) {
  if (warnedNoStore) return;
  warnedNoStore = true;
  Log("prefs: no settings store is installed; writes are dropped (first: \"", key, "\")");
}

}  // namespace

int GetInt(std::string_view key, int defaultValue) {
  PlayerPrefs* store = PlayerPrefs::instance();
  return store ? store->GetInt(key, defaultValue) : defaultValue;
}

int GetInt(std::string_view key, int defaultValue, int min, int max) {
  PlayerPrefs* store = PlayerPrefs::instance();
  // Clamps the default here as well, so callers get a value in range whether or not a store is
  // installed.
  return store ? store->GetInt(key, defaultValue, min, max) : std::clamp(defaultValue, min, max);
}

float GetFloat(std::string_view key, float defaultValue) {
  PlayerPrefs* store = PlayerPrefs::instance();
  return store ? store->GetFloat(key, defaultValue) : defaultValue;
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
  PlayerPrefs* store = PlayerPrefs::instance();
  return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void SetInt(std::string_view key, int value) {
  if (PlayerPrefs* store = PlayerPrefs::instance()) {
    // The result is dropped because the store logs its own failures.
    store->SetInt(key, value);
  } else {
    DropWrite(key);
  }
}

void SetFloat(std::string_view key, float value) {
  if (PlayerPrefs* store = PlayerPrefs::instance()) {
    store->SetFloat(key, value);
  } else {
    DropWrite(key);
  }
}

void SetString(std::string_view key, std::string_view value) {
  if (PlayerPrefs* store = PlayerPrefs::instance()) {
    store->SetString(key, value);
  } else {
    DropWrite(key);
  }
}

}  // namespace prefs
}  // namespace engine
