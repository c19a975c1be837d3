#pragma once
// Copies committed writes of a settings file from its write-ahead log into the main
// file on a thread of its own, through a connection of its own, so no frame waits for
// the disk. Writes need nothing from it to be durable: they are committed to the log
// before they return. Without threads the checkpoint is a job of the main-loop work
// queue, run after the frame that asked for it.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/main_loop_work.hpp"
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
#ifdef TILEFALL_NO_THREADS
  // One checkpoint asked for; its failure kept for TakeFailure.
  void RunOnce();
#else
  void Run();
#endif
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
#ifdef TILEFALL_NO_THREADS
  sqlite::Db db_;             // the checkpoint's own connection
  MainLoopWork::Id job_ = 0;  // the checkpoint asked for, while queued
#else
  std::thread thread_;
#endif
};

}  // namespace engine
