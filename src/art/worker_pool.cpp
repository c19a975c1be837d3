#include "art/worker_pool.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace art {
#ifdef TILEFALL_NO_THREADS

// Without threads the calling thread runs the tasks, one after the other.
WorkerPool::WorkerPool(int) {}

int WorkerPool::DefaultThreads() {
  return 1;
}

WorkerPool::~WorkerPool() = default;

WorkerPool* WorkerPool::Current() {
  return nullptr;
}

void WorkerPool::RunAll(std::vector<std::function<void()>> tasks) {
  std::exception_ptr error;
  for (std::function<void()>& task : tasks) {
    try {
      task();
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  if (error) std::rethrow_exception(error);
}

#else

namespace {
thread_local WorkerPool* tPool = nullptr;
// Workers yield to the main thread (nice 0), whose frames go on while they work.
constexpr int kWorkerNice = 10;
// More workers than this make the art no sooner: they wait on each other's page faults,
// and so does the main thread.
constexpr int kMostWorkers = 8;
}  // namespace

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < std::max(threads, 1); ++i)
    threads_.emplace_back([this] { Work(); });
}

int WorkerPool::DefaultThreads() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, kMostWorkers);
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& t : threads_)
    t.join();
}

WorkerPool* WorkerPool::Current() {
  return tPool;
}

void WorkerPool::Work() {
  tPool = this;
  // Below the main thread, so its frames go first while the art is made.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
  std::unique_lock lock(mutex_);
  while (true) {
    queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, with nothing left
    Task task = std::move(queue_.front());
    queue_.pop_front();
    Run(std::move(task), lock);
  }
}

void WorkerPool::Run(Task task, std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  std::exception_ptr error;
  try {
    task.run();
  } catch (...) {
    error = std::current_exception();
  }
  lock.lock();
  if (error && !task.batch->error) task.batch->error = error;
  --task.batch->left;
  finished_.notify_all();
}

void WorkerPool::RunAll(std::vector<std::function<void()>> tasks) {
  if (tasks.empty()) return;
  // A worker helps with queued work (this batch's or any other) until its batch is done;
  // another thread only waits, so the work keeps the workers' lower priority.
  const bool helps = tPool == this;
  Batch batch{tasks.size(), nullptr};
  std::unique_lock lock(mutex_);
  for (std::function<void()>& t : tasks)
    queue_.push_back({std::move(t), &batch});
  queued_.notify_all();
  finished_.notify_all();  // workers waiting in RunAll help too
  while (batch.left > 0) {
    if (!helps || queue_.empty()) {
      finished_.wait(lock, [&] { return batch.left == 0 || (helps && !queue_.empty()); });
      continue;
    }
    Task task = std::move(queue_.back());  // the newest: likely this batch's own
    queue_.pop_back();
    Run(std::move(task), lock);
  }
  lock.unlock();
  if (batch.error) std::rethrow_exception(batch.error);
}

#endif

}  // namespace art