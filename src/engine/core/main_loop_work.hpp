#pragma once
// Work the main loop runs between frames, a step at a time within a time budget, for a
// build without threads (TILEFALL_NO_THREADS): what a worker thread would do elsewhere
// runs here in steps short enough that frames keep being drawn. Engine::RunFrame pumps
// the shared queue at the end of every frame. Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace engine {

// Whether this build runs without threads, its workers' jobs on the main loop.
#ifdef TILEFALL_NO_THREADS
inline constexpr bool kWithoutThreads = true;
#else
inline constexpr bool kWithoutThreads = false;
#endif

class MainLoopWork {
 public:
  // What a job's step says of the job.
  enum class Step {
    More,  // more to do: call again while the budget lasts
    Wait,  // nothing to do until a later pump (waiting for time or for input)
    Done,  // finished: the job leaves the queue
  };
  using Id = uint64_t;
  using Job = std::function<Step()>;

  // The time a frame gives to the queue's work.
  static constexpr std::chrono::milliseconds kFrameBudget{25};

  // The process's queue, which Engine::RunFrame pumps.
  static MainLoopWork& Shared();

  // Queues a job; its first step runs in the next pump. Ids are never 0.
  Id Post(Job job);
  // Drops a job without another step; nothing for one that is done or unknown.
  void Cancel(Id id);
  bool Has(Id id) const { return jobs_.contains(id); }
  bool empty() const { return jobs_.empty(); }

  // Rounds of one step for every job, in posting order, until no job has more to do or
  // the budget is spent. The round under way when the budget runs out is finished, so
  // every job gets at least one step per pump. A pump called from inside a step does
  // nothing. A job posted during a pump gets its first step in the pump's next round.
  void Pump(std::chrono::microseconds budget = kFrameBudget);
  // Runs one job's steps here until it is done (true) or waits (false): for a result
  // wanted now. True for an id that is done or unknown.
  bool Finish(Id id);
  // When the pump under way ends its rounds: a long step stops by then. No end outside
  // a pump (a step run by Finish goes on to its end).
  std::chrono::steady_clock::time_point until() const { return until_; }

 private:
  // One step of a job still queued; removes it when done.
  Step RunStep(Id id);

  std::map<Id, std::shared_ptr<Job>> jobs_;  // by id: posting order
  Id nextId_ = 1;
  bool pumping_ = false;
  std::chrono::steady_clock::time_point until_ = std::chrono::steady_clock::time_point::max();
};

}  // namespace engine
