#pragma once
// A fixed set of worker threads for generating art, below the main thread's priority. A
// worker that waits for tasks it started runs queued ones meanwhile, so tasks may start
// tasks of their own without running out of workers, and the number of pieces at work at
// once (and their memory) stays bounded. Without threads (TILEFALL_NO_THREADS) it has no
// workers: the caller runs the tasks.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace art {

class WorkerPool {
 public:
  // threads worker threads (at least one).
  explicit WorkerPool(int threads);
  // One worker per core, less one for the main thread, and at most eight.
  static int DefaultThreads();
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs every task on the workers and returns once all are done; a worker that calls it
  // runs queued tasks meanwhile. The first exception a task threw is thrown again here.
  void RunAll(std::vector<std::function<void()>> tasks);
  // The pool whose worker the calling thread is; or null.
  static WorkerPool* Current();

 private:
  struct Batch {
    size_t left;
    std::exception_ptr error;
  };
  struct Task {
    std::function<void()> run;
    Batch* batch;
  };
  void Work();
  // Runs a task taken from the queue with the lock held; returns with it held again.
  void Run(Task task, std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable queued_;    // a task was queued, or the pool stops
  std::condition_variable finished_;  // a task of some batch finished
  std::deque<Task> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace art
