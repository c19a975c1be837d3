/*
 * Queues events in memory and moves them to SQLite in batches. Append and the writer share queue_
 * and the counters under mutex_; a pass takes the whole queue, releases the lock while it writes,
 * then settles the batch as done, put back or lost. The database handle and statement are used
 * without the lock, so they belong to Open until StartWriter and to the writer afterwards.
 * Messages gather in notes_ and are logged later, outside the lock, by ReportNotes.
 */
#include "engine/records/event_log.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/json/value.hpp"

namespace engine::records {
namespace {

using sqlite::ErrorText;

// How long SQLite itself waits on a lock before a call returns busy; the retry delays below come
// on top of it.
constexpr int kBusyTimeoutMs = 200;
// Between attempts on a file that does not take the queue: from the first to the last.
constexpr std::chrono::milliseconds kFirstRetry{50};
constexpr std::chrono::milliseconds kLastRetry{2000};
// Attempts a closing log makes before it drops what it still holds.
constexpr int kCloseAttempts = 5;

// For callers that need no result code, only success and the error text.
bool Exec(sqlite3* db, const char* sql, std::string* firstColumn, std::string& error) {
  return sqlite::Exec(db, sql, firstColumn, error) == SQLITE_OK;
}

using sqlite::IsDamaged;

// Trouble that passes: another program holds the file, or the disk has no room now.
bool IsPassing(int rc) {
  // Extended result codes keep the primary code in their low byte: 517 (SQLITE_BUSY_SNAPSHOT) &
  // 0xff is 5, SQLITE_BUSY.
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_FULL ||
         primary == SQLITE_IOERR;
}

std::string ParamsText(const std::vector<Param>& params) {
  json::Value object = json::Value::Object();
  for (const Param& p : params) {
    if (const auto* text = std::get_if<std::string>(&p.value)) {
      object.Set(p.name, *text);
    } else {
      // The variant has two alternatives, so what is not a string is a double; with a third one,
      // std::get would throw here.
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
  // Takes the first free number, so earlier damaged copies are kept: with .corrupt-1 present the
  // file becomes .corrupt-2.
  while (std::filesystem::exists(WithSuffix(file, ".corrupt-" + std::to_string(n)), ec))
    ++n;
  target = WithSuffix(file, ".corrupt-" + std::to_string(n));
  std::filesystem::rename(file, target, ec);
  if (ec) return false;
  // SQLite finds these files by the database's name plus the suffix, so they follow it to the new
  // name and do not stay beside the fresh file. Either may be absent, hence the ignored error.
  for (const char* companion : {"-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::rename(WithSuffix(file, companion), WithSuffix(target, companion), ignored);
  }
  return true;
}

}  // namespace

// Sorts a failed first Connect by its result code: damage is moved aside and retried once, passing
// trouble is left to the writer through reconnect_, and the rest leaves db_ empty, so Write
// discards the batches.
std::unique_ptr<EventLog> EventLog::Open(const std::filesystem::path& file, Options options) {
  std::unique_ptr<EventLog> log(new EventLog());
  log->options_ = options;
  log->path_ = file;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::string error;
  int rc = SQLITE_OK;
  if (ec) {
    Log("events: cannot create folder ", file.parent_path().string(), ": ", ec.message(),
        "; events are not recorded in this run");
  } else if ((rc = log->Connect(file, error)) != SQLITE_OK) {
    std::filesystem::path aside;
    std::string retryError;
    if (IsDamaged(rc) && std::filesystem::exists(file, ec) && MoveAside(file, aside) &&
        log->Connect(file, retryError) == SQLITE_OK) {
      Log("events: ", file.string(), " cannot be used (", error, "); moved to ", aside.string(),
          ", starting fresh");
    } else if (IsPassing(rc)) {
      log->reconnect_ = true;
      log->failing_ = true;  // said here; the writer says when it takes events
      Log("events: ", file.string(), " cannot be opened now (", error,
          "); events are queued and written once it can be");
    } else {
      Log("events: ", file.string(), " cannot be used (", error,
          "); it is left as it is and events are not recorded in this run");
    }
  }
  // Last, because from here on the writer uses db_, insert_ and reconnect_ without a lock.
  log->StartWriter();
  return log;
}

// Starts from a clean state, since it runs again for a retry. Each step runs only while rc is
// still SQLITE_OK, so the first failure falls through to the common cleanup with its own error
// text. The statement is released before the connection it was prepared on.
int EventLog::Connect(const std::filesystem::path& file, std::string& error) {
  insert_.reset();
  db_.reset();
  onDisk_ = false;
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  // sqlite3_open_v2 usually hands back a handle even when it fails; it is owned before the check
  // so that it gets closed, and ErrorText can still read it.
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    error = ErrorText(raw, rc);
    db_.reset();
    return rc;
  }
  sqlite3* db = db_.get();
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  std::string check, mode, session;
  rc = sqlite::Exec(db, "PRAGMA quick_check", &check, error);
  if (rc == SQLITE_OK && check != "ok") {
    error = "integrity check: " + check;
    rc = SQLITE_CORRUPT;
  }
  // Before anything is written: another program's database is left untouched.
  if (rc == SQLITE_OK) rc = sqlite::ClaimFile(db, sqlite::kEventLogFileId, "events", error);
  if (rc == SQLITE_OK) rc = sqlite::Exec(db, "PRAGMA journal_mode=WAL", &mode, error);
  // In WAL mode a commit is the OS's once the call returns: a killed process keeps it.
  if (rc == SQLITE_OK) rc = sqlite::Exec(db, "PRAGMA synchronous=NORMAL", nullptr, error);
  if (rc == SQLITE_OK) {
    rc = sqlite::Exec(db,
                      "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, session INTEGER"
                      " NOT NULL, wall INTEGER NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)",
                      nullptr, error);
  }
  if (rc == SQLITE_OK) {
    // One above the highest session stored: 8 when the rows reach 7, and 1 for an empty table,
    // where MAX gives NULL.
    rc = sqlite::Exec(db, "SELECT COALESCE(MAX(session), 0) + 1 FROM events", &session, error);
  }
  if (rc == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v3(db, "INSERT INTO events(session, wall, name, params) VALUES(?,?,?,?)",
                            -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    insert_.reset(stmt);
    if (rc != SQLITE_OK) error = ErrorText(db, rc);
  }
  if (rc != SQLITE_OK) {
    insert_.reset();
    db_.reset();
    return rc;
  }
  session_ = std::stoll(session);
  onDisk_ = true;
  return SQLITE_OK;
}

EventLog::~EventLog() {
  // The last pass may still add notes, so the writer has to end before they are reported.
  StopWriter();
  ReportNotes();
}

// Does not wake the writer; the event waits for the next pass. ReportNotes takes mutex_ itself, so
// it must run after the lock is released.
void EventLog::Append(Event event) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(event));
    ++appended_;
    DropBeyondBound();
  }
  ReportNotes();
}

void EventLog::DropBeyondBound() {
  // The batch being written may come back, so its size is kept free. With 15,000 in flight there
  // is room for 5,000, and a queue of 6,000 loses its oldest 1,000.
  const size_t room = kMaxQueued - std::min(kMaxQueued, inFlight_);
  if (queue_.size() <= room) return;
  const size_t dropped = queue_.size() - room;
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(dropped));
  // Dropped events count as done, or a Flush waiting for them would not reach its target.
  done_ += dropped;
  if (!dropping_) {
    notes_.push_back("events: " + std::to_string(kMaxQueued) + " events wait for " +
                     path_.string() + "; the oldest are dropped until it takes them");
  }
  dropping_ = true;
}

void EventLog::ReportNotes() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mutex_);
    lines.swap(notes_);
  }
  for (const std::string& line : lines)
    Log(line);
}

// An empty batch counts as written without touching the file, so a file that was busy at open is
// tried again only when there are events for it.
bool EventLog::WritePass(std::unique_lock<std::mutex>& lock, bool stopping) {
  flushAsked_ = false;
  std::vector<Event> batch(std::make_move_iterator(queue_.begin()),
                           std::make_move_iterator(queue_.end()));
  queue_.clear();
  inFlight_ = batch.size();
  // Append can go on queueing while the disk is slow; inFlight_ tells DropBeyondBound about the
  // batch meanwhile.
  lock.unlock();
  std::string error, note;
  bool written = batch.empty() || Write(batch, error, note);
  lock.lock();
  if (!note.empty()) notes_.push_back(std::move(note));
  closeAttempts_ += stopping && !written;
  Settle(batch, written, !stopping || closeAttempts_ < kCloseAttempts, error);
  // Failures in a row give 50, 100, 200, 400, 800, 1600 and then 2000 ms; a success starts over
  // from 0.
  retry_ = written ? std::chrono::milliseconds(0) : std::clamp(retry_ * 2, kFirstRetry, kLastRetry);
  return written;
}

std::chrono::milliseconds EventLog::NextWait(bool written) const {
  return written ? options_.flushInterval : retry_;
}

#ifdef TILEFALL_NO_THREADS

void EventLog::StartWriter() {
  nextPass_ = std::chrono::steady_clock::now() + options_.flushInterval;
  writerJob_ = MainLoopWork::Shared().Post([this] {
    if (std::chrono::steady_clock::now() < nextPass_) return MainLoopWork::Step::Wait;
    std::unique_lock lock(mutex_);
    bool written = WritePass(lock, false);
    nextPass_ = std::chrono::steady_clock::now() + NextWait(written);
    lock.unlock();
    ReportNotes();
    return MainLoopWork::Step::Wait;
  });
}

void EventLog::Flush() {
  std::unique_lock lock(mutex_);
  bool written = WritePass(lock, false);
  nextPass_ = std::chrono::steady_clock::now() + NextWait(written);
  lock.unlock();
  ReportNotes();
}

// Commits what is queued here and now, trying a busy file a few times before it gives up.
void EventLog::StopWriter() {
  // The job captures this, so it is cancelled before the log goes away.
  MainLoopWork::Shared().Cancel(writerJob_);
  std::unique_lock lock(mutex_);
  // Ends even if the file stays busy: the fifth failed pass makes Settle clear the queue.
  while (!WritePass(lock, true) && !queue_.empty())
    std::this_thread::sleep_for(kFirstRetry);
}

#else

void EventLog::StartWriter() {
  writer_ = std::thread([this] { WriterLoop(); });
}

void EventLog::Flush() {
  std::unique_lock lock(mutex_);
  uint64_t target = appended_;
  uint64_t failedBefore = failedAttempts_;
  flushAsked_ = true;
  wake_.notify_one();
  // With 120 appended and 100 done, waits until done_ reaches 120. A failed batch also ends the
  // wait, so a busy file does not block the caller until it is free.
  committed_.wait(lock, [&] { return done_ >= target || failedAttempts_ > failedBefore; });
  lock.unlock();
  ReportNotes();
}

void EventLog::StopWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
}

void EventLog::WriterLoop() {
  std::chrono::milliseconds wait = options_.flushInterval;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, wait, [&] { return stop_ || flushAsked_; });
    // Read before the pass, because stop_ can be set while WritePass has the lock released. Such a
    // pass is not the last one: the next turn sees stop_ and takes what was queued meanwhile.
    bool stopping = stop_;
    bool written = WritePass(lock, stopping);
    committed_.notify_all();
    wait = NextWait(written);
    if (stopping && queue_.empty()) return;
    if (stopping) wait = kFirstRetry;
  }
}

#endif

void EventLog::Settle(std::vector<Event>& batch, bool written, bool keep,
                      const std::string& error) {
  if (written) {
    done_ += batch.size();
    // Write also succeeds when there is no database and the batch is discarded; onDisk_ keeps that
    // from being announced as a recovery.
    if (failing_ && !batch.empty() && onDisk_)
      notes_.push_back("events: " + path_.string() + " takes events again");
    failing_ = failing_ && batch.empty();
    dropping_ = dropping_ && failing_;
  } else if (keep) {
    if (!failing_) {
      notes_.push_back("events: cannot write " + path_.string() + " (" + error +
                       "); events are kept queued and tried again");
    }
    failing_ = true;
    ++failedAttempts_;
    // Back at the head to keep the order: a batch of 1, 2 with 3 appended meanwhile becomes 1, 2,
    // 3.
    queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin()),
                  std::make_move_iterator(batch.end()));
    // Cleared before the bound is checked, or the returned events would be counted twice.
    inFlight_ = 0;
    DropBeyondBound();
  } else {
    notes_.push_back("events: " + std::to_string(batch.size() + queue_.size()) +
                     " events are lost: " + path_.string() + " did not take them (" + error + ")");
    done_ += batch.size() + queue_.size();
    ++failedAttempts_;
    queue_.clear();
  }
  batch.clear();
  inFlight_ = 0;
}

bool EventLog::Write(const std::vector<Event>& batch, std::string& error, std::string& note) {
  if (!db_ && reconnect_) {
    int rc = Connect(path_, error);
    // Passing trouble leaves reconnect_ set for the next pass; any other outcome settles the
    // matter for this run.
    if (rc != SQLITE_OK && IsPassing(rc)) return false;
    reconnect_ = false;
    if (rc != SQLITE_OK) {
      note = "events: " + path_.string() + " cannot be used (" + error +
             "); events are not recorded in this run";
    }
  }
  if (!db_) return true;
  return Commit(batch, error);
}

bool EventLog::Commit(const std::vector<Event>& batch, std::string& error) {
  sqlite3* db = db_.get();
  // Takes the write lock at once, so a busy file fails here, before any row is inserted.
  if (!Exec(db, "BEGIN IMMEDIATE", nullptr, error)) return false;
  sqlite3_stmt* insert = insert_.get();
  for (const Event& e : batch) {
    std::string params = ParamsText(e.params);
    sqlite3_bind_int64(insert, 1, session_);
    sqlite3_bind_int64(insert, 2, e.wallTicks);
    sqlite3_bind_text(insert, 3, e.name.data(), static_cast<int>(e.name.size()), SQLITE_STATIC);
    // The binding outlives params, which ends with this iteration, so SQLite keeps a copy; the
    // name stays in the batch and needs none.
    sqlite3_bind_text(insert, 4, params.data(), static_cast<int>(params.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    if (rc != SQLITE_DONE) {
      error = ErrorText(db, rc);
      std::string ignored;
      // Undoes the rows already inserted, so the whole batch can be tried again without
      // duplicates. The first error text is the one kept.
      Exec(db, "ROLLBACK", nullptr, ignored);
      return false;
    }
  }
  if (Exec(db, "COMMIT", nullptr, error)) return true;
  std::string ignored;
  // A COMMIT that fails as busy leaves the transaction open, and the next BEGIN would fail inside
  // it.
  Exec(db, "ROLLBACK", nullptr, ignored);
  return false;
}

}  // namespace engine::records
