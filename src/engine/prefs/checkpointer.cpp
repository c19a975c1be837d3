/*
 * Folds a settings database's write-ahead log into its main file, in one of two builds picked by
 * TILEFALL_NO_THREADS. With threads, Request raises a flag under the mutex and wakes Run, which
 * works unlocked and stores any error for TakeFailure. Without them, the same CheckpointOnce runs
 * as a main-loop job.
 */
#include "engine/prefs/checkpointer.hpp"

#include <sqlite3.h>

#include <utility>

#include "engine/prefs/sqlite_handle.hpp"

namespace engine {

Checkpointer::Checkpointer(std::filesystem::path file) : file_(std::move(file)) {}

#ifdef TILEFALL_NO_THREADS

Checkpointer::~Checkpointer() {
  // The queued job captures this, so it must not outlive the object.
  WaitIdle();
}

void Checkpointer::Request() {
  MainLoopWork& work = MainLoopWork::Shared();
  if (work.Has(job_)) return;
  job_ = work.Post([this] {
    RunOnce();
    return MainLoopWork::Step::Done;
  });
}

void Checkpointer::WaitIdle() {
  MainLoopWork::Shared().Finish(job_);
}

void Checkpointer::RunOnce() {
  std::string failure = CheckpointOnce(db_);
  if (!failure.empty()) failure_ = "prefs: background checkpoint failed: " + failure;
}

#else

Checkpointer::~Checkpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void Checkpointer::Request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void Checkpointer::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !requested_ && !busy_; });
}

void Checkpointer::Run() {
  sqlite::Db db;  // opened, used and closed on this thread only
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    // Testing requested_ rather than stopping_ lets a request made before destruction still get
    // its checkpoint.
    if (!requested_) break;
    // Cleared before the work starts, so a request arriving meanwhile sets it again and gets
    // another pass.
    requested_ = false;
    busy_ = true;
    lock.unlock();
    std::string failure = CheckpointOnce(db);
    lock.lock();
    if (!failure.empty()) failure_ = "prefs: background checkpoint failed: " + failure;
    busy_ = false;
    if (!requested_) idle_.notify_all();
  }
}

#endif

std::string Checkpointer::TakeFailure() {
  std::lock_guard lock(mutex_);
  return std::exchange(failure_, {});
}

std::string Checkpointer::CheckpointOnce(sqlite::Db& db) {
  if (!db) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually returns a handle even when opening fails, so it is owned before rc is
    // checked.
    db.reset(raw);
    // A connection finds the file in WAL mode once it has read it; until then a
    // checkpoint does nothing.
    std::string why;
    if (rc == SQLITE_OK) rc = sqlite::Exec(raw, "PRAGMA schema_version", nullptr, why);
    if (rc != SQLITE_OK) {
      // The error text is read from the connection, so this must precede the reset, which also
      // makes the next call reopen.
      if (why.empty()) why = sqlite::ErrorText(raw, rc);
      db.reset();
      return "cannot open " + file_.string() + ": " + why;
    }
  }
  int rc =
      sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // Busy: another checkpoint holds the file; the next request tries again.
  if (rc == SQLITE_OK || rc == SQLITE_BUSY) return {};
  return sqlite::ErrorText(db.get(), rc);
}

}  // namespace engine
