#pragma once
// An append-only log of named events in one SQLite file. Append only queues the event;
// a writer thread commits the queue in one transaction at least once per flush interval
// and when the log closes, so a normal close loses nothing and a killed process loses at
// most the last interval. Rows: events(id, session, wall, name, params), params being
// a JSON object with the parameters in their order. A file another program holds, or a
// full disk, is waited for: what cannot be written yet stays queued (up to kMaxQueued
// events, the oldest dropped beyond) and is tried again, later and later. Every change
// of fortune gives one log line, written on the thread that appends. Without threads the
// writer is a job of the main-loop work queue that commits between frames, and Flush and
// the close commit at once.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/main_loop_work.hpp"
#include "engine/prefs/sqlite_handle.hpp"

namespace engine::records {

struct Param {
  std::string name;
  std::variant<std::string, double> value;
};

struct Event {
  int64_t wallTicks = 0;  // engine::Clock ticks
  std::string name;
  std::vector<Param> params;
};

class EventLog {
 public:
  struct Options {
    std::chrono::milliseconds flushInterval{500};
  };
  // Events held for a file that does not take them yet; beyond this the oldest go.
  static constexpr size_t kMaxQueued = 20'000;

  // Opens or creates the file; never fails. A missing folder is created; a file SQLite
  // finds damaged is moved to "<file>.corrupt-<n>" and a fresh one started; a busy file
  // is opened by the writer once it is free. Another program's database, or a place no
  // file can be, leaves the log without rows in this run. Each open is a new session
  // number in the file.
  static std::unique_ptr<EventLog> Open(const std::filesystem::path& file, Options options);
  static std::unique_ptr<EventLog> Open(const std::filesystem::path& file) {
    return Open(file, Options{});
  }
  // Commits what is queued (trying for a while if the file is busy) and stops the writer.
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void Append(Event event);
  // Waits until every event appended so far is committed or dropped, or the writer has
  // tried and failed to write them since the call.
  void Flush();

  // Whether the file is open for writing (a busy one becomes so once it is free).
  bool onDisk() const { return onDisk_; }
  int64_t session() const { return session_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  EventLog() = default;
  // 0 (SQLITE_OK) or the SQLite result code, with the reason in error.
  int Connect(const std::filesystem::path& file, std::string& error);
  void StartWriter();
  // Commits what is left (a busy file tried a few times) and ends the writer.
  void StopWriter();
  // Writer, lock held (released while writing): one transaction for what is queued,
  // settled. Whether it was written.
  bool WritePass(std::unique_lock<std::mutex>& lock, bool stopping);
  // The wait before the next pass: the flush interval, or the retry delay after a failure.
  std::chrono::milliseconds NextWait(bool written) const;
#ifndef TILEFALL_NO_THREADS
  void WriterLoop();
#endif
  // Writer thread: opens a file still wanted, then one transaction for the batch.
  // False with an error text when the batch is not in the file; true also when there is
  // no file to write (the batch is dropped). A file opened late, or found unusable,
  // leaves a line in note.
  bool Write(const std::vector<Event>& batch, std::string& error, std::string& note);
  bool Commit(const std::vector<Event>& batch, std::string& error);
  // Writer thread, lock held: the batch written or put back at the head of the queue.
  void Settle(std::vector<Event>& batch, bool written, bool stopping, const std::string& error);
  // Lock held: drops the oldest queued events beyond kMaxQueued (the batch being written
  // counts), with one note.
  void DropBeyondBound();
  // Logs the writer's notes on the calling thread.
  void ReportNotes();

  // Used by the writer thread only, once it runs.
  sqlite::Db db_;
  sqlite::Stmt insert_;
  bool reconnect_ = false;  // the file was busy at open: the writer opens it later
  std::filesystem::path path_;
  std::atomic<int64_t> session_ = 0;
  std::atomic<bool> onDisk_ = false;
  Options options_;

  std::mutex mutex_;
  std::condition_variable wake_;       // the writer: stop or flush asked
  std::condition_variable committed_;  // Flush: the writer caught up or failed
  std::deque<Event> queue_;
  size_t inFlight_ = 0;  // taken from the queue by the writer, not yet settled
  uint64_t appended_ = 0;
  uint64_t done_ = 0;            // committed or dropped
  uint64_t failedAttempts_ = 0;  // batches the file did not take
  bool failing_ = false;         // since the last failure nothing was written
  bool dropping_ = false;        // the queue is full and drops its oldest events
  bool flushAsked_ = false;
  bool stop_ = false;
  std::vector<std::string> notes_;      // from the writer, logged by the appending thread
  std::chrono::milliseconds retry_{0};  // doubles with each failed attempt
  int closeAttempts_ = 0;
#ifdef TILEFALL_NO_THREADS
  std::chrono::steady_clock::time_point nextPass_;
  MainLoopWork::Id writerJob_ = 0;
#else
  std::thread writer_;
#endif
};

}  // namespace engine::records
