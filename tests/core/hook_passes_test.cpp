// The Start pass and the per-frame passes keep only the components they can call: each
// case mixes components with and without hooks, made, woken, enabled or destroyed at
// awkward moments, and states the whole log of calls it expects.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"

namespace {

using Log = std::vector<std::string>;

// One fixed step a frame.
constexpr double kFrame = 0.02;

// Writes "hook:object" for Start, every per-frame hook and OnDestroy; onStart acts once
// from inside its Start.
class Busy : public engine::Component {
 public:
  explicit Busy(Log& log) : log_(log) {}
  std::function<void()> onStart;

  void Start() override {
    Note("start");
    if (onStart) std::exchange(onStart, {})();
  }
  void FixedUpdate() override { Note("fixed"); }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void OnDestroy() override { Note("destroy"); }

 protected:
  void Note(const char* hook) { log_.push_back(std::string(hook) + ":" + name()); }

 private:
  Log& log_;
};

// Starts, and has no per-frame hook.
class Idle : public engine::Component {
 public:
  explicit Idle(Log& log) : log_(log) {}
  void Start() override { log_.push_back("start:" + name()); }

 protected:
  Log& log_;
};

// Starts, and has LateUpdate only.
class LateOnly : public Idle {
 public:
  using Idle::Idle;
  void LateUpdate() override { log_.push_back("late:" + name()); }
};

struct Rig {
  template <class T = Busy>
  T& Add(const std::string& name) {
    return engine.CreateObject(name).AddComponent<T>(log);
  }
  // On an object that is inactive from the start, so the component has not woken.
  Busy& AddAsleep(const std::string& name) {
    engine::GameObject& object = engine.CreateObject(name);
    object.SetActive(false);
    return object.AddComponent<Busy>(log);
  }
  void Frame() { engine.RunFrame(kFrame); }

  Log log;  // outlives the engine, whose teardown still writes to it
  engine::Engine engine;
};

struct HookCase {
  const char* name;
  std::function<void(Rig&)> run;
  Log expected;
};

void PrintTo(const HookCase& c, std::ostream* os) {
  *os << c.name;
}

const HookCase kCases[] = {
    // l's empty Update and FixedUpdate drop it from those passes only.
    {"ComponentsWithoutAHookLeaveTheOthersInCreationOrder",
     [](Rig& r) {
       r.Add("a");
       r.Add<Idle>("i");
       r.Add<LateOnly>("l");
       r.Add("b");
       r.Frame();
       r.Frame();
     },
     {"start:a", "start:i", "start:l", "start:b", "fixed:a", "fixed:b", "update:a", "update:b",
      "late:a", "late:l", "late:b", "fixed:a", "fixed:b", "update:a", "update:b", "late:a",
      "late:l", "late:b"}},

    // b, made in a's Start, starts in the pass after the fixed step, not in the one that
    // made it, so it gets no FixedUpdate in that frame.
    {"AComponentMadeInStartWaitsForTheNextStartPass",
     [](Rig& r) {
       Busy& a = r.Add("a");
       a.onStart = [&r] { r.Add("b"); };
       r.Frame();
     },
     {"start:a", "fixed:a", "start:b", "update:a", "update:b", "late:a", "late:b"}},

    // o is older than y but starts a frame later: it still runs first.
    {"AnOlderComponentActivatedLaterRunsInItsCreationPlace",
     [](Rig& r) {
       Busy& o = r.Add("o");
       o.gameObject().SetActive(false);
       r.Add("y");
       r.Frame();
       o.gameObject().SetActive(true);
       r.Frame();
     },
     {"start:y", "fixed:y", "update:y", "late:y", "start:o", "fixed:o", "fixed:y", "update:o",
      "update:y", "late:o", "late:y"}},

    {"AComponentDisabledBeforeItsStartStartsWhenEnabled",
     [](Rig& r) {
       r.Add("a");
       Busy& b = r.Add("b");
       b.SetEnabled(false);
       r.Frame();
       b.SetEnabled(true);
       r.Frame();
     },
     {"start:a", "fixed:a", "update:a", "late:a", "start:b", "fixed:a", "fixed:b", "update:a",
      "update:b", "late:a", "late:b"}},

    // a's Start destroys b, which waits later in the same pass.
    {"AComponentDestroyedBeforeItsStartNeverStarts",
     [](Rig& r) {
       Busy& a = r.Add("a");
       Busy& b = r.Add("b");
       a.onStart = [&r, &b] { r.engine.Destroy(b); };
       r.Frame();
       r.Frame();
     },
     {"start:a", "fixed:a", "update:a", "late:a", "destroy:b", "fixed:a", "update:a", "late:a"}},

    // b is skipped once destroyed and gone from every pass after it is freed.
    {"ADestroyedComponentLeavesEveryPass",
     [](Rig& r) {
       r.Add("a");
       Busy& b = r.Add("b");
       r.Add<LateOnly>("l");
       r.Add("c");
       r.Frame();
       r.log.clear();
       r.engine.Destroy(b.gameObject());
       r.Frame();
       r.Frame();
     },
     {"fixed:a", "fixed:c", "update:a", "update:c", "late:a", "late:l", "late:c", "destroy:b",
      "fixed:a", "fixed:c", "update:a", "update:c", "late:a", "late:l", "late:c"}},

    // Deactivated after its Start, before any Update: back in its place when reactivated.
    {"AComponentDeactivatedBeforeItsFirstUpdateKeepsItsPlace",
     [](Rig& r) {
       Busy& a = r.Add("a");
       r.Add("b");
       a.onStart = [&a] { a.gameObject().SetActive(false); };
       r.Frame();
       a.gameObject().SetActive(true);
       r.Frame();
     },
     {"start:a", "start:b", "fixed:b", "update:b", "late:b", "fixed:a", "fixed:b", "update:a",
      "update:b", "late:a", "late:b"}},

    // a's Start wakes o, made after a: o starts in the same pass, before the step.
    {"AComponentWokenByAStartAheadOfItStartsInThatPass",
     [](Rig& r) {
       Busy& a = r.Add("a");
       Busy& o = r.AddAsleep("o");
       a.onStart = [&o] { o.gameObject().SetActive(true); };
       r.Frame();
     },
     {"start:a", "start:o", "fixed:a", "fixed:o", "update:a", "update:o", "late:a", "late:o"}},

    // a's Start wakes o, made before a: the pass has gone by o, which starts in the next.
    {"AComponentWokenByAStartBehindItStartsInTheNextPass",
     [](Rig& r) {
       Busy& o = r.AddAsleep("o");
       Busy& a = r.Add("a");
       a.onStart = [&o] { o.gameObject().SetActive(true); };
       r.Frame();
     },
     {"start:a", "fixed:a", "start:o", "update:o", "update:a", "late:o", "late:a"}},

    // a starts in a frozen frame (it runs while frozen), b waits for the thaw.
    {"AComponentStartedInAFrozenFrameJoinsEveryPassAfterIt",
     [](Rig& r) {
       r.engine.SetFrozen(engine::Engine::FreezeReason::Menu, true);
       r.Add("a").runWhileFrozen = true;
       r.Add("b");
       r.Frame();
       r.engine.SetFrozen(engine::Engine::FreezeReason::Menu, false);
       r.Frame();
     },
     {"start:a", "update:a", "start:b", "fixed:a", "fixed:b", "update:a", "update:b", "late:a",
      "late:b"}},
};

class HookPasses : public ::testing::TestWithParam<HookCase> {
 protected:
  Rig rig;
};

TEST_P(HookPasses, CallOnlyWhatCanRunInCreationOrder) {
  GetParam().run(rig);
  EXPECT_EQ(rig.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Passes, HookPasses, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HookCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
