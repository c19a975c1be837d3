/*
 * Keeps settings in one SQLite connection with an in-memory copy in front of it. Open tries the
 * file and turns to a memory store when the file cannot be used. Getters fetch a row through
 * Lookup, which fills rows_, and then convert it to the type asked for. Setters go through Store,
 * which updates rows_ first and then either commits the row or leaves it in unsaved_ for
 * SaveUnsaved. The functions in namespace prefs forward to the store given to SetInstance, a
 * pointer that does not own it.
 */
#include "engine/prefs/player_prefs.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/prefs/checkpointer.hpp"

namespace engine {
namespace {

PlayerPrefs* sharedInstance = nullptr;
bool warnedNoStore = false;

int Milliseconds(std::chrono::milliseconds wait) {
  return static_cast<int>(wait.count());
}

// Extended result codes keep the primary code in their low byte, hence the mask:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool IsInUse(int rc) {
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

using sqlite::IsDamaged;

// The row as a log line names it: the integer 5, the text "five".
template <class Row>
std::string Describe(const Row& row) {
  switch (row.type) {
    case SQLITE_INTEGER:
      return "the integer " + std::to_string(row.integer);
    case SQLITE_FLOAT:
      return "the float " + json::Value(row.real).Dump();
    case SQLITE_TEXT:
      return "the text " + json::Value(row.text).Dump();
    // Blobs end up here; the getters return their default for SQLITE_NULL before they describe a
    // row.
    default:
      return "bytes";
  }
}

// Succeeds only when the number takes up the whole text: "12" parses, while "12px", " 12" and the
// empty text do not. from_chars ignores the locale, so the decimal separator is a point on every
// machine.
template <class T>
bool ParseAll(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::optional<int64_t> WholeNumber(double real) {
  // 2^63 is exact as a double; every whole double below it fits.
  constexpr double kLimit = 9223372036854775808.0;
  // The upper bound is exclusive because 2^63 itself does not fit an int64_t, while -2^63 does.
  // NaN, infinities and out-of-range values must be turned away before the cast, whose result
  // would be undefined for them.
  if (!std::isfinite(real) || real != std::trunc(real) || real < -kLimit || real >= kLimit)
    return std::nullopt;
  return static_cast<int64_t>(real);
}

// The row's value as a whole number when it is one exactly, whatever its SQLite type.
template <class Row>
std::optional<int64_t> WholeNumber(const Row& row) {
  int64_t whole = 0;
  double real = 0;
  switch (row.type) {
    case SQLITE_INTEGER:
      return row.integer;
    case SQLITE_FLOAT:
      return WholeNumber(row.real);
    case SQLITE_TEXT:
      // The integer parse goes first so that large values keep every digit; a double is exact only
      // up to 2^53. Text such as "5.0" or "1e3" fails it and is read as a double, giving 5 and
      // 1000, while "37.5" gives nothing.
      if (ParseAll(row.text, whole)) return whole;
      if (ParseAll(row.text, real)) return WholeNumber(real);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The row's value as a finite number, whatever its SQLite type.
template <class Row>
std::optional<double> RealNumber(const Row& row) {
  double real = 0;
  if (row.type == SQLITE_INTEGER) return static_cast<double>(row.integer);
  if (row.type == SQLITE_FLOAT) real = row.real;
  if (row.type == SQLITE_TEXT && !ParseAll(row.text, real)) return std::nullopt;
  // from_chars accepts "inf" and "nan" as doubles, so text needs the finite check as much as a
  // stored float does. Blobs and nulls stop here too.
  if ((row.type != SQLITE_FLOAT && row.type != SQLITE_TEXT) || !std::isfinite(real))
    return std::nullopt;
  return real;
}

// SQLite takes a file of zero bytes for a new database, so this serves a log line and does not
// change how the file is opened. A file that is missing or cannot be examined counts as not empty.
bool IsEmptyFile(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 &&
         !ec;
}

using sqlite::ErrorText;
using sqlite::Exec;

// The statement is prepared once per connection and reused, which SQLITE_PREPARE_PERSISTENT tells
// SQLite to expect. When preparing fails, raw stays null and out ends up empty.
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
    // Text is bound with SQLITE_STATIC, so SQLite holds the caller's pointer rather than a copy.
    // Clearing the bindings keeps that pointer from outliving the call that bound it.
    sqlite3_clear_bindings(stmt_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

// The key's bytes must stay in place until the statement is reset and its bindings are cleared, so
// callers create a ResetOnExit before they bind.
int BindKey(sqlite3_stmt* stmt, std::string_view key) {
  return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Appends to the full name instead of replacing the extension, which is how SQLite names
// companions: "prefs.db" with "-wal" is "prefs.db-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  return std::filesystem::path(file.string() + suffix);
}

// Renames file (and its -wal / -shm companions) to the first free "<file>.corrupt-<n>".
bool MoveAside(const std::filesystem::path& file) {
  std::error_code ec;
  int n = 1;
  // With .corrupt-1 and .corrupt-2 present the loop stops at 3, so files set aside earlier are
  // kept.
  while (std::filesystem::exists(WithSuffix(file, ".corrupt-" + std::to_string(n)), ec))
    ++n;
  std::filesystem::path target = WithSuffix(file, ".corrupt-" + std::to_string(n));
  std::filesystem::rename(file, target, ec);
  if (ec) {
    Log("prefs: cannot move ", file.string(), " aside: ", ec.message());
    return false;
  }
  // A -wal left under the old name would sit beside the fresh database that is created next. Under
  // the target's name, as in "prefs.db.corrupt-1-wal", it stays with the database it belongs to.
  // Failing to move a companion does not undo the move of the main file.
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

// Tries Connect on the file, once more after a damaged file has been moved aside, and otherwise
// connects in memory. fellBack_ is set just where a file was asked for and not used, so asking for
// kMemory leaves it false.
std::unique_ptr<PlayerPrefs> PlayerPrefs::Open(const std::filesystem::path& file, Sync sync) {
  std::unique_ptr<PlayerPrefs> prefs(new PlayerPrefs());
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
  if (IsEmptyFile(file)) Log("prefs: ", file.string(), " is empty; starting with fresh settings");
  std::string error;
  int rc = prefs->Connect(file, sync, error);
  if (rc != SQLITE_OK && IsDamaged(rc)) {
    Log("prefs: ", file.string(), " is damaged: ", error);
    // The connection is closed before the rename so that it does not go on using the file under
    // its new name.
    prefs->Disconnect();
    // If the move fails, rc keeps the damage code and the fallback below takes over; the damaged
    // file is not opened a second time.
    if (MoveAside(file)) rc = prefs->Connect(file, sync, error);
    if (rc != SQLITE_OK) Log("prefs: no usable settings file; settings are kept in memory");
  } else if (rc != SQLITE_OK) {
    const char* why = IsInUse(rc)         ? " is in use ("
                      : rc == SQLITE_PERM ? " is not a settings file of this game ("
                                          : " cannot be used (";
    Log("prefs: ", file.string(), why, error,
        "); the file is left as it is and settings are kept in memory for this run");
  }
  if (rc != SQLITE_OK) {
    prefs->ConnectInMemory(sync);
    prefs->fellBack_ = true;
  }
  return prefs;
}

std::unique_ptr<PlayerPrefs> PlayerPrefs::InMemoryInsteadOfFile() {
  std::unique_ptr<PlayerPrefs> prefs(new PlayerPrefs());
  prefs->ConnectInMemory(Sync::Normal);
  prefs->fellBack_ = true;
  return prefs;
}

// The shared pointer is cleared first, so instance() no longer hands out a store that is closing.
// The last save needs the connection and the upsert statement, so it must come before Disconnect.
// Keys it could not save are named in the log, since their values are lost here.
PlayerPrefs::~PlayerPrefs() {
  if (sharedInstance == this) sharedInstance = nullptr;
  if (!SaveUnsaved(kCloseWait)) {
    std::string keys;
    for (const auto& [key, row] : unsaved_)
      keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    Log("prefs: ", unsaved_.size(), " settings could not be saved before closing: ", keys);
  }
  Disconnect();
}

int PlayerPrefs::Connect(const std::filesystem::path& file, Sync sync, std::string& error) {
  Disconnect();
  sqlite3* raw = nullptr;
  // NOMUTEX leaves the connection without a mutex of its own, so two threads must not use one
  // store at the same time.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  // SQLite usually hands back a handle even when opening fails. Owning it before rc is checked
  // closes it on that path and lets ErrorText read its message.
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    error = ErrorText(raw, rc);
    return rc;
  }
  sqlite3_busy_timeout(db_.get(), Milliseconds(kBusyWait));
  sqlite3* db = db_.get();
  // SQLite opens a file it may not write read-only; no write would ever be kept.
  if (sqlite3_db_readonly(db, "main") == 1) {
    error = "the file cannot be written";
    return SQLITE_READONLY;
  }
  // The full check: a quick one passes rows out of key order, which lookups then miss.
  std::string check;
  rc = Exec(db, "PRAGMA integrity_check", &check, error);
  // A sound database yields the single row "ok"; otherwise the first row describes a problem.
  // Returning SQLITE_CORRUPT makes Open treat the file like one that SQLite itself calls damaged.
  if (rc == SQLITE_OK && check != "ok") {
    error = "integrity check: " + check;
    return SQLITE_CORRUPT;
  }
  // Before anything is written: another program's database is left untouched.
  if (rc == SQLITE_OK) rc = sqlite::ClaimFile(db, sqlite::kPrefsFileId, "prefs", error);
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
  // With automatic checkpoints off, the log grows until Checkpoint or the background checkpointer
  // copies it into the main file.
  if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, error);
  if (rc == SQLITE_OK) {
    // The value column has no declared type, so SQLite applies no affinity and keeps each value as
    // the type it was bound with: the text "5" stays text and the integer 5 stays an integer.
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
  // path_ changes once every step has succeeded, so a failed attempt never reports onDisk().
  if (rc == SQLITE_OK) path_ = file;
  if (rc == SQLITE_OK && file != kMemory) checkpointer_ = std::make_unique<Checkpointer>(file);
  return rc;
}

// Statements are finalized before the connection goes, because sqlite3_close_v2 puts off the real
// close while one remains. The cached rows belong to the old connection and go with it. unsaved_
// is left alone.
void PlayerPrefs::Disconnect() {
  checkpointer_.reset();
  select_.reset();
  upsert_.reset();
  keys_.reset();
  db_.reset();
  rows_.clear();
  path_ = kMemory;
}

void PlayerPrefs::ConnectInMemory(Sync sync) {
  std::string error;
  // If even this fails, Disconnect leaves the statements empty: Lookup then returns null, so reads
  // give their defaults, and Store refuses writes.
  if (Connect(kMemory, sync, error) != SQLITE_OK) {
    Log("prefs: cannot open a store in memory: ", error, "; settings are not kept");
    Disconnect();
  }
}

// Returns the cached row, reading it from the file on first use. An absent key is cached as a
// SQLITE_NULL row, so asking for it again costs no query, while a failed read is not cached and is
// tried again next time. The map never moves its nodes, so the pointer survives later inserts and
// stays good until Disconnect clears rows_. Even the const getters change this map.
const PlayerPrefs::Row* PlayerPrefs::Lookup(std::string_view key) const {
  if (auto it = rows_.find(key); it != rows_.end()) return &it->second;
  sqlite3_stmt* select = select_.get();
  if (!select) return nullptr;
  ResetOnExit reset(select);
  int rc = BindKey(select, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(select);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Log("prefs: cannot read \"", key, "\": ", ErrorText(db_.get(), rc));
    return nullptr;
  }
  Row row;
  row.type = rc == SQLITE_ROW ? sqlite3_column_type(select, 0) : SQLITE_NULL;
  if (row.type == SQLITE_INTEGER) row.integer = sqlite3_column_int64(select, 0);
  if (row.type == SQLITE_FLOAT) row.real = sqlite3_column_double(select, 0);
  if (row.type == SQLITE_TEXT) {
    const unsigned char* text = sqlite3_column_text(select, 0);
    // The byte count is asked for after the text, when it is the length of the UTF-8 form.
    // Assigning by length also keeps any zero bytes inside the text.
    int bytes = sqlite3_column_bytes(select, 0);
    if (text) row.text.assign(reinterpret_cast<const char*>(text), bytes);
  }
  return &rows_.emplace(std::string(key), std::move(row)).first->second;
}

void PlayerPrefs::ReportOnce(std::string line) const {
  // The whole line is the key, so a different stored value or a different default is reported
  // again, while repeated identical reads stay quiet.
  if (reported_.insert(line).second) Log(line);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
  const Row* row = Lookup(key);
  if (!row || row->type == SQLITE_NULL) return defaultValue;
  std::optional<int64_t> whole = WholeNumber(*row);
  if (!whole) {
    ReportOnce("prefs: \"" + std::string(key) + "\" holds " + Describe(*row) +
               ", not a whole number; reading " + std::to_string(defaultValue));
    return defaultValue;
  }
  // An integer too large for an int gives the default instead of the nearest int: 3000000000 is
  // above 2147483647, so it is not wrapped or clamped.
  if (*whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max()) {
    ReportOnce("prefs: \"" + std::string(key) + "\" holds " + std::to_string(*whole) +
               ", beyond the range of an int; reading " + std::to_string(defaultValue));
    return defaultValue;
  }
  return static_cast<int>(*whole);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue, int min, int max) const {
  int value = GetInt(key, defaultValue);
  if (value >= min && value <= max) return value;
  int held = std::clamp(value, min, max);
  ReportOnce("prefs: \"" + std::string(key) + "\" holds " + std::to_string(value) + ", outside " +
             std::to_string(min) + ".." + std::to_string(max) + "; reading " +
             std::to_string(held));
  return held;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  const Row* row = Lookup(key);
  if (!row || row->type == SQLITE_NULL) return defaultValue;
  std::optional<double> real = RealNumber(*row);
  if (!real) {
    ReportOnce("prefs: \"" + std::string(key) + "\" holds " + Describe(*row) +
               ", not a finite number; reading " + json::Value(defaultValue).Dump());
    return defaultValue;
  }
  constexpr double kMax = std::numeric_limits<float>::max();
  // The comparison is made in double, before narrowing, because a value beyond the float range has
  // no defined conversion. A stored 1e39 reads as about 3.4028e38 and -1e39 as the same with a
  // minus sign.
  if (std::fabs(*real) <= kMax) return static_cast<float>(*real);
  const float held = static_cast<float>(std::copysign(kMax, *real));
  ReportOnce("prefs: \"" + std::string(key) + "\" holds " + Describe(*row) +
             ", beyond the range of a float; reading " + json::Value(held).Dump());
  return held;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const Row* row = Lookup(key);
  if (!row || row->type == SQLITE_NULL) return std::string(defaultValue);
  // Numbers are not turned into text: a stored integer 5 read as a string gives the default and a
  // log line.
  if (row->type == SQLITE_TEXT) return row->text;
  ReportOnce("prefs: \"" + std::string(key) + "\" holds " + Describe(*row) +
             ", not text; reading " + json::Value(defaultValue).Dump());
  return std::string(defaultValue);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
  return Store(key, value);
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log("prefs: not storing NaN under \"", key, "\"");
    return false;
  }
  return Store(key, value);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  return Store(key, value);
}

// Every setter ends here. The cached copy is updated before the file is tried, so a read sees the
// new value even when the write has to wait. False means either that no store is open and nothing
// was kept, or that the value now waits in unsaved_.
bool PlayerPrefs::Store(std::string_view key, const Stored& value) {
  if (!upsert_) {
    Log("prefs: store is not open; \"", key, "\" is not kept");
    return false;
  }
  Row row = std::visit(
      [](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        // A float widens to double exactly, so narrowing it again on a read or in the trace gives
        // back the same float.
        if constexpr (std::is_same_v<V, int>) return Row{SQLITE_INTEGER, v, 0, {}};
        if constexpr (std::is_same_v<V, float>) return Row{SQLITE_FLOAT, 0, v, {}};
        if constexpr (std::is_same_v<V, std::string_view>)
          return Row{SQLITE_TEXT, 0, 0, std::string(v)};
      },
      value);
  rows_.insert_or_assign(std::string(key), row);
  // While some writes wait, the later ones wait behind them: one failure, one log line.
  if (unsaved_.empty()) {
    int rc = Write(key, row);
    if (rc == SQLITE_DONE) {
      TraceWrite(key, row);
      return true;
    }
    Log("prefs: cannot store \"", key, "\": ", ErrorText(db_.get(), rc),
        "; settings are kept in memory until the file takes them");
  }
  unsaved_.insert_or_assign(std::string(key), std::move(row));
  return false;
}

// Called from Store it runs outside a transaction, so the upsert commits by itself; called from
// SaveUnsaved it joins the open one. An upsert returns no rows, so a successful step gives
// SQLITE_DONE, not SQLITE_OK.
int PlayerPrefs::Write(std::string_view key, const Row& row) {
  sqlite3_stmt* stmt = upsert_.get();
  ResetOnExit reset(stmt);
  int rc = BindKey(stmt, key);
  if (rc == SQLITE_OK) {
    if (row.type == SQLITE_INTEGER) rc = sqlite3_bind_int64(stmt, 2, row.integer);
    if (row.type == SQLITE_FLOAT) rc = sqlite3_bind_double(stmt, 2, row.real);
    if (row.type == SQLITE_TEXT) {
      rc = sqlite3_bind_text(stmt, 2, row.text.data(), static_cast<int>(row.text.size()),
                             SQLITE_STATIC);
    }
  }
  return rc == SQLITE_OK ? sqlite3_step(stmt) : rc;
}

void PlayerPrefs::TraceWrite(std::string_view key, const Row& row) const {
  // The rows traced here were built by Store from an int, a float or text, so both narrowing casts
  // give back the value that was set.
  json::Value traced = row.type == SQLITE_INTEGER ? json::Value(static_cast<int>(row.integer))
                       : row.type == SQLITE_FLOAT ? json::Value(static_cast<float>(row.real))
                                                  : json::Value(row.text);
  Trace::Emit("pref", json::Value::Object({{"key", key}, {"value", std::move(traced)}}));
}

// Writes all waiting rows or none. On failure unsaved_ is untouched and a later call starts over
// with the full set; a store without a connection can save nothing.
bool PlayerPrefs::SaveUnsaved(std::chrono::milliseconds wait) {
  if (unsaved_.empty()) return true;
  sqlite3* db = db_.get();
  if (!db) return false;
  sqlite3_busy_timeout(db, Milliseconds(wait));
  std::string error;
  // IMMEDIATE takes the write lock at once, so a busy file shows up here, within the given wait,
  // and not halfway through the rows.
  int rc = Exec(db, "BEGIN IMMEDIATE", nullptr, error);
  for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
    if (int written = Write(it->first, it->second); written != SQLITE_DONE) rc = written;
  }
  if (rc == SQLITE_OK) rc = Exec(db, "COMMIT", nullptr, error);
  // Some errors, a full disk among them, can make SQLite roll back by itself, and a failed BEGIN
  // opens nothing. Autocommit being off is the sign that a transaction is still open. rc keeps the
  // first failure whatever the rollback returns.
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK", nullptr, error);
  // Restored on success and failure alike, or later single writes would go on using this call's
  // wait.
  sqlite3_busy_timeout(db, Milliseconds(kBusyWait));
  if (rc != SQLITE_OK) return false;
  // Traces come after the commit because a row written earlier could still have been rolled back.
  for (const auto& [key, row] : unsaved_)
    TraceWrite(key, row);
  Log("prefs: the ", unsaved_.size(), " settings kept in memory are saved now");
  unsaved_.clear();
  return true;
}

std::vector<std::string> PlayerPrefs::Keys() const {
  std::vector<std::string> keys;
  if (!keys_) return keys;
  ResetOnExit reset(keys_.get());
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(keys_.get())) == SQLITE_ROW) {
    keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(keys_.get(), 0)));
  }
  if (rc != SQLITE_DONE) Log("prefs: cannot list keys: ", ErrorText(db_.get(), rc));
  // Waiting keys may not be in the file yet. SQLite's default order compares bytes, as std::string
  // does, so the list is sorted for the binary search, and each insert keeps it so: a and c in the
  // file with b waiting give a, b, c.
  for (const auto& [key, row] : unsaved_) {
    if (!std::binary_search(keys.begin(), keys.end(), key))
      keys.insert(std::upper_bound(keys.begin(), keys.end(), key), key);
  }
  return keys;
}

bool PlayerPrefs::Checkpoint() {
  if (!db_) return false;
  // SQLite allows one checkpoint at a time, so one still running in the background could make this
  // one return SQLITE_BUSY.
  WaitForBackgroundCheckpoint();
  int rc =
      sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) Log("prefs: checkpoint failed: ", ErrorText(db_.get(), rc));
  return rc == SQLITE_OK;
}

// A failure left by an earlier request is logged before the new one is made. A memory store has no
// checkpointer and nothing to do.
void PlayerPrefs::CheckpointInBackground() {
  if (!checkpointer_) return;
  ReportCheckpointFailure();
  checkpointer_->Request();
}

void PlayerPrefs::WaitForBackgroundCheckpoint() {
  if (!checkpointer_) return;
  checkpointer_->WaitIdle();
  ReportCheckpointFailure();
}

// Needs a checkpointer; both callers return early when there is none.
void PlayerPrefs::ReportCheckpointFailure() {
  if (std::string failure = checkpointer_->TakeFailure(); !failure.empty()) Log(failure);
}

PlayerPrefs* PlayerPrefs::instance() {
  return sharedInstance;
}

void PlayerPrefs::SetInstance(PlayerPrefs* prefs) {
  sharedInstance = prefs;
  // Installing a store rearms the warning, so writes dropped after it is gone are logged once
  // more.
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
  // Without a store the default is still held to the limits, as the store's own GetInt would do.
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
