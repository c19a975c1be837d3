#pragma once
// An append-only log of named events in one SQLite file. Append only queues the event;
// a writer thread commits the queue in one transaction at least once per flush interval
// and when the log closes, so a normal close loses nothing and a killed process loses at
// most the last interval. Rows: events(id, session, wall, name, params), params being
// a JSON object with the parameters in their order. Failures give one log line, written
// on the thread that appends, and the log goes on without its file.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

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
    std::chrono::milliseconds flushInterval{1000};
  };

  // Opens or creates the file; never fails. A missing folder is created; a damaged file
  // is moved to "<file>.corrupt-<n>" and a fresh one started; when no file can be used
  // the log keeps no rows in this run. Each open is a new session number in the file.
  static std::unique_ptr<EventLog> Open(const std::filesystem::path& file, Options options);
  static std::unique_ptr<EventLog> Open(const std::filesystem::path& file) {
    return Open(file, Options{});
  }
  // Commits what is queued and stops the writer.
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void Append(Event event);
  // Waits until every event appended so far is committed (or dropped after a failure).
  void Flush();

  bool onDisk() const { return onDisk_; }
  int64_t session() const { return session_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  EventLog() = default;
  bool Connect(const std::filesystem::path& file, std::string& error);
  void WriterLoop();
  // Writer thread: one transaction for the batch; false and an error text on failure.
  bool Commit(const std::vector<Event>& batch, std::string& error);
  void ReportFailure();

  sqlite::Db db_;
  sqlite::Stmt insert_;
  std::filesystem::path path_;
  int64_t session_ = 0;
  bool onDisk_ = false;
  Options options_;

  std::mutex mutex_;
  std::condition_variable wake_;       // the writer: stop or flush asked
  std::condition_variable committed_;  // Flush: the writer caught up
  std::vector<Event> queue_;
  uint64_t appended_ = 0;
  uint64_t done_ = 0;  // committed or dropped
  bool flushAsked_ = false;
  bool stop_ = false;
  std::string failure_;  // set by the writer, logged once by the appending thread
  bool failed_ = false;
  bool failureLogged_ = false;
  std::thread writer_;
};

}  // namespace engine::records
