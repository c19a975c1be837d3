/*
 * Runs delayed calls and routines against the frame clock. RunDue first drains timed items one by
 * one in order of due moment, then looks once at the routines waiting for a frame, a condition or
 * real time, and last erases what has ended. While an item runs, dueNow_ holds its due moment, so
 * whatever it starts counts from there. Cancelling marks a call and stopping empties a routine's
 * stack; the records themselves stay until Compact, so the passes can go on over the lists.
 */
#include "engine/core/scheduler.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {
// Frame times are sums of 1/60; a due moment this close counts as reached.
constexpr double kDueTolerance = 1e-6;
}  // namespace

// The exception goes no further than the log. The coroutine then counts as done, so a parent
// awaiting it continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log("routine stopped by an exception: ", e.what());
  } catch (...) {
    Log("routine stopped by an unknown exception");
  }
}

Scheduler::~Scheduler() {
  for (auto& entry : routines_)
    Destroy(*entry);
}

double Scheduler::Now() const {
  return dueNow_ ? *dueNow_ : time_.time;
}

// Gives the first frame an item may run in. At frame 10 a delay of 0 gives 11, while a delay of
// 0.5 gives 0, which holds nothing back.
int64_t Scheduler::NotBefore(double due, double now) const {
  // Zero delays started while due items run wait for the next frame, so a chain of
  // them cannot spin forever inside one frame.
  return due <= now ? time_.frameCount + 1 : 0;
}

void Scheduler::Invoke(Component& owner, std::string_view method, double delay, double repeatRate) {
  double now = Now();
  double due = now + std::max(0.0, delay);
  calls_.push_back({nextSeq_++, &owner, std::string(method), due, repeatRate, NotBefore(due, now)});
}

void Scheduler::CancelInvoke(const Component& owner) {
  for (Call& c : calls_) {
    if (c.owner == &owner) c.cancelled = true;
  }
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view method) {
  for (Call& c : calls_) {
    if (c.owner == &owner && c.method == method) c.cancelled = true;
  }
}

bool Scheduler::IsInvoking(const Component& owner) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner == &owner; });
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == &owner && c.method == method;
  });
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  auto entry = std::make_unique<Entry>();
  // Calls draw from the same counter, so items due at the same moment run in the order they were
  // made.
  entry->id = nextSeq_++;
  entry->owner = &owner;
  entry->stack.push_back(routine.Release());
  Entry& e = *entry;
  routines_.push_back(std::move(entry));
  RoutineHandle handle{e.id};
  // Runs the routine up to its first wait, during which it may start others and grow routines_.
  // The entry is on the heap, so e stays valid. The routine may already have ended when the handle
  // is returned.
  Step(e, Now());
  return handle;
}

Scheduler::Entry* Scheduler::FindEntry(uint64_t id) {
  for (auto& e : routines_) {
    if (e->id == id && !e->stack.empty()) return e.get();
  }
  return nullptr;
}

void Scheduler::Stop(RoutineHandle handle) {
  Entry* e = FindEntry(handle.id);
  if (!e) return;
  // A coroutine cannot be destroyed while it is executing, so a running one is only flagged and
  // Step destroys it once it suspends.
  if (e->running) {
    e->stopped = true;
  } else {
    Destroy(*e);
  }
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& e : routines_) {
    if (e->owner != &owner || e->stack.empty()) continue;
    if (e->running) {
      e->stopped = true;
    } else {
      Destroy(*e);
    }
  }
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const auto& e) {
    return e->id == handle.id && !e->stack.empty() && !e->stopped;
  });
}

void Scheduler::Forget(const Component& owner) {
  CancelInvoke(owner);
  StopAll(owner);
}

void Scheduler::Destroy(Entry& entry) {
  // Innermost child first, since a child may refer to locals in its parent's frame.
  for (auto it = entry.stack.rbegin(); it != entry.stack.rend(); ++it)
    it->destroy();
  entry.stack.clear();
  entry.wait = WaitKind::None;
}

void Scheduler::Step(Entry& entry, double now) {
  // Steps nest when a routine starts another, so the outer due moment is put back at the end.
  std::optional<double> outer = dueNow_;
  dueNow_ = now;
  entry.running = true;
  while (!entry.stack.empty()) {
    Routine::Handle h = entry.stack.back();
    h.resume();
    if (entry.stopped) break;
    if (h.done()) {
      h.destroy();
      entry.stack.pop_back();
      continue;  // the awaiting parent goes on at once
    }
    auto& promise = h.promise();
    if (promise.wait == WaitKind::Child) {
      // The stack takes over the child's handle, and the loop resumes the child at once. The
      // parent stays below it until the child is done.
      entry.stack.push_back(std::exchange(promise.child, {}));
      promise.wait = WaitKind::None;
      continue;
    }
    Schedule(entry, now);
    break;
  }
  entry.running = false;
  if (entry.stopped) Destroy(entry);
  dueNow_ = outer;
}

void Scheduler::Schedule(Entry& entry, double now) {
  auto& promise = entry.stack.back().promise();
  entry.wait = promise.wait;
  switch (promise.wait) {
    case WaitKind::Seconds:
      entry.due = now + promise.seconds;
      entry.notBeforeFrame = NotBefore(entry.due, now);
      break;
    case WaitKind::RealtimeSeconds:
      // Counts from the current unscaled time, not from the due moment, which is in scaled time.
      entry.due = time_.unscaledTime + promise.seconds;
      entry.notBeforeFrame = time_.frameCount + (promise.seconds <= 0 ? 1 : 0);
      break;
    // NextFrame and Until are first looked at in the next frame, even if the condition already
    // holds.
    default:
      entry.notBeforeFrame = time_.frameCount + 1;
      break;
  }
}

// Runs the one earliest due item and returns false when none is left. The lists are searched
// afresh each time, because the item just run may have added, cancelled or stopped others.
bool Scheduler::RunNextTimed() {
  const double limit = time_.time + kDueTolerance;
  const int64_t frame = time_.frameCount;
  Call* bestCall = nullptr;
  Entry* bestEntry = nullptr;
  double bestDue = 0;
  uint64_t bestSeq = 0;
  auto better = [&](double due, uint64_t seq) {
    return (!bestCall && !bestEntry) || due < bestDue || (due == bestDue && seq < bestSeq);
  };
  for (Call& c : calls_) {
    if (c.cancelled || c.notBeforeFrame > frame || c.due > limit || !better(c.due, c.seq)) continue;
    bestCall = &c, bestEntry = nullptr, bestDue = c.due, bestSeq = c.seq;
  }
  for (auto& e : routines_) {
    if (e->stack.empty() || e->running || e->wait != WaitKind::Seconds) continue;
    if (e->notBeforeFrame > frame || e->due > limit || !better(e->due, e->id)) continue;
    bestEntry = e.get(), bestCall = nullptr, bestDue = e->due, bestSeq = e->id;
  }
  if (bestEntry) {
    // Passes the due moment rather than the frame time: a routine due at 1.00 but noticed at 1.01
    // that waits 0.5 more is due at 1.50, not 1.51.
    Step(*bestEntry, bestDue);
    return true;
  }
  if (!bestCall) return false;
  // Copied because the method may call Invoke, which can reallocate calls_ and leave bestCall
  // dangling. For the same reason the record is updated before the call, which also lets a
  // CancelInvoke made inside the method stick.
  Component* owner = bestCall->owner;
  std::string method = bestCall->method;
  if (bestCall->repeatRate > 0) {
    // Steps from the old due moment, so missed repeats are caught up: due at 1.0 every 0.1, with
    // the frame at 1.35, it runs four times.
    bestCall->due += bestCall->repeatRate;
  } else {
    bestCall->cancelled = true;
  }
  std::optional<double> outer = dueNow_;
  dueNow_ = bestDue;
  if (!owner->CallMethod(method)) {
    Log("Invoke: ", owner->gameObject().name(), " has no method named \"", method, "\"");
  }
  dueNow_ = outer;
  return true;
}

void Scheduler::RunFrameWaiters() {
  const int64_t frame = time_.frameCount;
  // By index, since a step may append routines and invalidate iterators.
  for (size_t i = 0; i < routines_.size(); ++i) {
    Entry& e = *routines_[i];
    if (e.stack.empty() || e.running || e.notBeforeFrame > frame) continue;
    bool ready = false;
    switch (e.wait) {
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::Until: {
        auto& until = e.stack.back().promise().until;
        // An empty condition counts as met.
        ready = !until || until();
        break;
      }
      case WaitKind::RealtimeSeconds:
        ready = e.due <= time_.unscaledTime + kDueTolerance;
        break;
      default:
        break;
    }
    if (ready) Step(e, time_.time);
  }
}

size_t Scheduler::pendingCount() const {
  auto calls =
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; });
  auto routines = std::count_if(routines_.begin(), routines_.end(),
                                [](const auto& e) { return !e->stack.empty(); });
  return static_cast<size_t>(calls + routines);
}

void Scheduler::Compact() {
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
  std::erase_if(routines_, [](const auto& e) { return e->stack.empty(); });
}

void Scheduler::RunDue() {
  while (RunNextTimed()) {
  }
  RunFrameWaiters();
  Compact();
}

}  // namespace engine
