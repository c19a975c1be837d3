/*
 * Collects events in memory and writes them to SQLite in batches from a thread of its own. Append
 * and Flush meet that thread only under mutex_, where the running totals appended_ and done_ tell
 * how far it has come. The connection is set up before the thread starts and belongs to it from
 * then on, so commits need no lock. A write error travels back through failure_ and is logged by
 * whichever caller comes next.
 */
#include "engine/records/event_log.hpp"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/log.hpp"
#include "engine/json/value.hpp"

namespace engine::records {
namespace {

using sqlite::ErrorText;

bool Exec(sqlite3* db, const char* sql, std::string* firstColumn, std::string& error) {
  return sqlite::Exec(db, sql, firstColumn, error) == SQLITE_OK;
}

std::string ParamsText(const std::vector<Param>& params) {
  json::Value object = json::Value::Object();
  for (const Param& p : params) {
    if (const auto* text = std::get_if<std::string>(&p.value)) {
      object.Set(p.name, *text);
    } else {
      object.Set(p.name, std::get<double>(p.value));
    }
  }
  return object.Dump();
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  return std::filesystem::path(file.string() + suffix);
}

// Renames a damaged file (and its -wal / -shm companions) to "<file>.corrupt-<n>".
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& target) {
  std::error_code ec;
  int n = 1;
  // With .corrupt-1 and .corrupt-2 present, n stops at 3. An error from exists() also reads as
  // false and ends the search.
  while (std::filesystem::exists(WithSuffix(file, ".corrupt-" + std::to_string(n)), ec))
    ++n;
  target = WithSuffix(file, ".corrupt-" + std::to_string(n));
  std::filesystem::rename(file, target, ec);
  if (ec) return false;
  // SQLite finds these files by name, so a -wal left behind would be taken for the fresh
  // database's own. Either may be absent, hence the ignored error.
  for (const char* companion : {"-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::rename(WithSuffix(file, companion), WithSuffix(target, companion), ignored);
  }
  return true;
}

}  // namespace

std::unique_ptr<EventLog> EventLog::Open(const std::filesystem::path& file, Options options) {
  std::unique_ptr<EventLog> log(new EventLog());
  log->options_ = options;
  log->path_ = file;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::string error;
  if (ec) {
    Log("events: cannot create folder ", file.parent_path().string(), ": ", ec.message(),
        "; events are not recorded in this run");
  } else if (!log->Connect(file, error)) {
    std::filesystem::path aside;
    std::string retryError;
    // A failed Connect has already closed its handle, so the file can be renamed. The log line
    // gives the first error, the one that made the file unusable.
    if (std::filesystem::exists(file, ec) && MoveAside(file, aside) &&
        log->Connect(file, retryError)) {
      Log("events: ", file.string(), " cannot be used (", error, "); moved to ", aside.string(),
          ", starting fresh");
    } else {
      Log("events: ", file.string(), " cannot be used (", error,
          "); events are not recorded in this run");
    }
  }
  // Started last, since the writer reads onDisk_, db_ and session_ without a lock. It runs even
  // without a file, because Flush waits for it to advance done_.
  log->writer_ = std::thread([raw = log.get()] { raw->WriterLoop(); });
  return log;
}

bool EventLog::Connect(const std::filesystem::path& file, std::string& error) {
  // Connect may run a second time after a move, so it starts from nothing, the statement going
  // before its connection.
  insert_.reset();
  db_.reset();
  onDisk_ = false;
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  // A failed open can still hand out a connection. It holds the message and has to be closed, so
  // the text is read before the reset.
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    error = ErrorText(raw, rc);
    db_.reset();
    return false;
  }
  sqlite3* db = db_.get();
  sqlite3_busy_timeout(db, 200);
  std::string check, mode, session;
  // Only the first row is kept: "ok" for a sound file, otherwise the first problem found.
  bool ok = Exec(db, "PRAGMA quick_check", &check, error);
  if (ok && check != "ok") {
    error = "integrity check: " + check;
    ok = false;
  }
  ok = ok && Exec(db, "PRAGMA journal_mode=WAL", &mode, error);
  // In WAL mode a commit is the OS's once the call returns: a killed process keeps it.
  ok = ok && Exec(db, "PRAGMA synchronous=NORMAL", nullptr, error);
  ok = ok && Exec(db,
                  "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, session INTEGER"
                  " NOT NULL, wall INTEGER NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)",
                  nullptr, error);
  // An empty table has no maximum and gives session 1; a highest session of 7 gives 8.
  ok = ok && Exec(db, "SELECT COALESCE(MAX(session), 0) + 1 FROM events", &session, error);
  if (ok) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v3(db, "INSERT INTO events(session, wall, name, params) VALUES(?,?,?,?)",
                            -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    insert_.reset(stmt);
    if (rc != SQLITE_OK) {
      error = ErrorText(db, rc);
      ok = false;
    }
  }
  if (!ok) {
    insert_.reset();
    db_.reset();
    return false;
  }
  session_ = std::stoll(session);
  onDisk_ = true;
  return true;
}

EventLog::~EventLog() {
  {
    // Setting stop_ under the lock keeps the writer from missing it between testing its condition
    // and going to sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
  ReportFailure();
}

void EventLog::Append(Event event) {
  {
    std::lock_guard lock(mutex_);
    // The writer is not woken here: the event waits for the interval, a Flush or the destructor,
    // which is what gathers events into batches.
    queue_.push_back(std::move(event));
    ++appended_;
  }
  ReportFailure();
}

void EventLog::Flush() {
  std::unique_lock lock(mutex_);
  // Fixed at entry, so events appended later don't prolong the wait: with 12 appended and 9 done,
  // it ends once done_ reaches 12.
  uint64_t target = appended_;
  flushAsked_ = true;
  wake_.notify_one();
  committed_.wait(lock, [&] { return done_ >= target; });
  lock.unlock();
  ReportFailure();
}

// The first failure of the writer, logged once on the caller's thread.
void EventLog::ReportFailure() {
  std::string line;
  {
    std::lock_guard lock(mutex_);
    if (!failed_ || failureLogged_) return;
    failureLogged_ = true;
    line = failure_;
  }
  // Logged after the lock is released, so slow output holds up neither the writer nor other
  // callers.
  Log("events: cannot write ", path_.string(), " (", line,
      "); later events may be lost, the game goes on");
}

void EventLog::WriterLoop() {
  std::vector<Event> batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, options_.flushInterval, [&] { return stop_ || flushAsked_; });
    flushAsked_ = false;
    // Remembered before unlocking: a stop that arrives during the commit gets another round, which
    // picks up what was queued meanwhile.
    bool stopping = stop_;
    // The swap leaves an empty queue behind, so Append never waits for the disk.
    batch.swap(queue_);
    uint64_t upTo = done_ + batch.size();
    lock.unlock();
    std::string error;
    bool ok = batch.empty() || !onDisk_ || Commit(batch, error);
    batch.clear();
    lock.lock();
    if (!ok && !failed_) {
      failed_ = true;
      failure_ = error;
    }
    // Advances after a failure too; otherwise Flush would wait forever for dropped events.
    done_ = upTo;
    committed_.notify_all();
    if (stopping && queue_.empty()) return;
  }
}

bool EventLog::Commit(const std::vector<Event>& batch, std::string& error) {
  sqlite3* db = db_.get();
  // Takes the write lock at once, so waiting for another connection happens before any row is
  // inserted.
  if (!Exec(db, "BEGIN IMMEDIATE", nullptr, error)) return false;
  sqlite3_stmt* insert = insert_.get();
  for (const Event& e : batch) {
    std::string params = ParamsText(e.params);
    sqlite3_bind_int64(insert, 1, session_);
    sqlite3_bind_int64(insert, 2, e.wallTicks);
    // The name lives in the batch beyond the step and can be read in place; params ends with this
    // round, so SQLite makes a copy.
    sqlite3_bind_text(insert, 3, e.name.data(), static_cast<int>(e.name.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, params.data(), static_cast<int>(params.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    if (rc != SQLITE_DONE) {
      error = ErrorText(db, rc);
      // The rollback gets its own text, so error keeps the cause.
      std::string ignored;
      Exec(db, "ROLLBACK", nullptr, ignored);
      return false;
    }
  }
  if (Exec(db, "COMMIT", nullptr, error)) return true;
  // A failed COMMIT can leave the transaction open, and the next batch's BEGIN would then fail.
  std::string ignored;
  Exec(db, "ROLLBACK", nullptr, ignored);
  return false;
}

}  // namespace engine::records
