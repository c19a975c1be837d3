#pragma once
// Delayed calls by method name and timed routines, run after the frame's Update.
// Both count from the moment they were due: a call or wait started from inside a
// due item is timed from that item's due moment, so chains do not drift by frames.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.hpp"

namespace engine {

class Component;
struct Time;

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void Invoke(Component& owner, std::string_view method, double delay, double repeatRate = 0);
  void CancelInvoke(const Component& owner);
  void CancelInvoke(const Component& owner, std::string_view method);
  bool IsInvoking(const Component& owner) const;
  bool IsInvoking(const Component& owner, std::string_view method) const;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;

  // Runs every call and routine that is due by the current frame time.
  void RunDue();
  // Ends everything that belongs to a component that is going away.
  void Forget(const Component& owner);

  // The moment new delays count from: the due moment of the item being run, else
  // the current (or fixed-step) time.
  double Now() const;
  // Calls and routines still waiting to run.
  size_t pendingCount() const;

 private:
  struct Call {
    uint64_t seq;
    Component* owner;
    std::string method;
    double due;
    double repeatRate;
    int64_t notBeforeFrame;
    bool cancelled = false;
  };
  struct Entry {
    uint64_t id;
    Component* owner;
    std::vector<Routine::Handle> stack;
    WaitKind wait = WaitKind::None;
    double due = 0;
    int64_t notBeforeFrame = 0;
    bool stopped = false;
    bool running = false;
  };

  void Step(Entry& entry, double now);
  void Schedule(Entry& entry, double now);
  void Destroy(Entry& entry);
  bool RunNextTimed();
  void RunFrameWaiters();
  void Compact();
  Entry* FindEntry(uint64_t id);
  int64_t NotBefore(double due, double now) const;

  const Time& time_;
  std::vector<Call> calls_;
  std::vector<std::unique_ptr<Entry>> routines_;
  uint64_t nextSeq_ = 1;
  std::optional<double> dueNow_;
};

}  // namespace engine
