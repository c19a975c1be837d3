#include "engine/core/main_loop_work.hpp"

#include <utility>
#include <vector>

namespace engine {

MainLoopWork& MainLoopWork::Shared() {
  static MainLoopWork shared;
  return shared;
}

MainLoopWork::Id MainLoopWork::Post(Job job) {
  Id id = nextId_++;
  jobs_.emplace(id, std::make_shared<Job>(std::move(job)));
  return id;
}

void MainLoopWork::Cancel(Id id) {
  jobs_.erase(id);
}

MainLoopWork::Step MainLoopWork::RunStep(Id id) {
  auto found = jobs_.find(id);
  if (found == jobs_.end()) return Step::Done;
  // The step may post, cancel or finish jobs (itself too): it holds its own on.
  std::shared_ptr<Job> job = found->second;
  Step step = (*job)();
  if (step == Step::Done) jobs_.erase(id);
  return step;
}

void MainLoopWork::Pump(std::chrono::microseconds budget) {
  if (pumping_ || jobs_.empty()) return;
  const auto end = std::chrono::steady_clock::now() + budget;
  struct Pumping {  // over however the pump ends, a step's exception too
    MainLoopWork& work;
    ~Pumping() {
      work.until_ = std::chrono::steady_clock::time_point::max();
      work.pumping_ = false;
    }
  } pumping{*this};
  pumping_ = true;
  until_ = end;
  std::vector<Id> round;
  bool more = true;
  while (more) {
    more = false;
    round.clear();
    for (const auto& [id, job] : jobs_)
      round.push_back(id);
    for (Id id : round)
      more = (RunStep(id) == Step::More) || more;
    if (std::chrono::steady_clock::now() >= end) break;
  }
}

bool MainLoopWork::Finish(Id id) {
  // Inside a pump too: what is wanted now is not cut short.
  const auto held = std::exchange(until_, std::chrono::steady_clock::time_point::max());
  bool done = true;
  while (Has(id) && done)
    done = RunStep(id) != Step::Wait;
  until_ = held;
  return done;
}

}  // namespace engine
