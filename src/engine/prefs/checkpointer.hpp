#pragma once
// Copies committed writes of a settings file from its write-ahead log into the main
// file on a thread of its own, through a connection of its own, so no frame waits for
// the disk. Writes need nothing from it to be durable: they are committed to the log
// before they return.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/prefs/sqlite_handle.hpp"

namespace engine {

class Checkpointer {
 public:
  explicit Checkpointer(std::filesystem::path file);
  // Runs a checkpoint still asked for, then stops the thread.
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Asks for a checkpoint and returns at once; requests made while one is pending
  // make one checkpoint. The thread starts with the first request.
  void Request();
  // Blocks until no checkpoint is pending or under way.
  void WaitIdle();
  // The failure the thread met since the last call, or empty; the caller logs it.
  std::string TakeFailure();

 private:
  void Run();
  // On the thread: what went wrong, or empty. Opens db the first time.
  std::string CheckpointOnce(sqlite::Db& db);

  std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool requested_ = false;
  bool busy_ = false;
  bool stopping_ = false;
  std::string failure_;
  std::thread thread_;
};

}  // namespace engine
