// The order of a frame as docs/frame_order.md gives it: components and a system write
// every hook they get into one log, and each case states the whole log it expects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"

namespace {

using Log = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60.0;

// Writes "hook:object" for each hook; onFixed and onUpdate act once from inside a phase.
class Hooks : public engine::Component {
 public:
  explicit Hooks(Log& log) : log_(log) {}
  std::function<void()> onFixed, onUpdate;

  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void FixedUpdate() override {
    Note("fixed");
    if (onFixed) std::exchange(onFixed, {})();
  }
  void Update() override {
    Note("update");
    if (onUpdate) std::exchange(onUpdate, {})();
  }
  void LateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }

  engine::Routine Wait(double seconds) {
    co_await engine::WaitForSeconds(seconds);
    Note("routine");
  }

 protected:
  bool CallMethod(std::string_view n) override { return CallNamed(this, n, kMethods); }

 private:
  void Note(const char* hook) { log_.push_back(std::string(hook) + ":" + name()); }
  void Ping() { Note("call"); }
  static constexpr engine::NamedMethod<Hooks> kMethods[] = {{"Ping", &Hooks::Ping}};
  Log& log_;
};

// Writes "hook:probe" for each system hook, and "unlink:object" when a component goes.
class Probe : public engine::EngineSystem {
 public:
  explicit Probe(Log& log) : log_(log) {}
  void ProcessInput() override { Note("input"); }
  void FixedStep(float) override { Note("physics"); }
  void UpdateTweens(float, float) override { Note("tweens"); }
  void Animate(float) override { Note("animate"); }
  void Render() override { Note("render"); }
  void OnComponentDestroyed(engine::Component& c) override { log_.push_back("unlink:" + c.name()); }
  void OnSceneUnloaded() override { Note("unload"); }
  void OnSceneLoaded(const std::string&) override { Note("load"); }

 private:
  void Note(const char* hook) { log_.push_back(std::string(hook) + ":probe"); }
  Log& log_;
};

struct Rig {
  Rig() { engine.AddSystem(std::make_unique<Probe>(log)); }
  Hooks& Add(const std::string& name) { return engine.CreateObject(name).AddComponent<Hooks>(log); }
  void Frame(double gap = kFrame) { engine.RunFrame(gap); }
  // Runs the first frame and forgets its log, for cases about a later frame.
  void Settle() {
    Frame();
    log.clear();
  }

  Log log;  // outlives the engine, whose teardown still writes to it
  engine::Engine engine;
};

struct FrameCase {
  const char* name;
  std::function<void(Rig&)> run;
  Log expected;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name;
}

const FrameCase kCases[] = {
    {"FirstFrameStartsThenUpdatesWithoutAFixedStep",
     [](Rig& r) {
       r.Add("a");
       r.Frame();
     },
     {"awake:a", "enable:a", "input:probe", "start:a", "update:a", "tweens:probe", "animate:probe",
      "late:a", "render:probe"}},

    {"TwoFixedStepsRunComponentsInCreationOrderAndSystemsInTheOrderAdded",
     [](Rig& r) {
       r.Add("a");
       r.Add("b");
       r.engine.AddSystem(std::make_unique<Probe>(r.log));
       r.Frame(0.04);
     },
     {"awake:a",       "enable:a",      "awake:b",  "enable:b",     "input:probe",
      "input:probe",   "start:a",       "start:b",  "fixed:a",      "fixed:b",
      "physics:probe", "physics:probe", "fixed:a",  "fixed:b",      "physics:probe",
      "physics:probe", "update:a",      "update:b", "tweens:probe", "tweens:probe",
      "animate:probe", "animate:probe", "late:a",   "late:b",       "render:probe",
      "render:probe"}},

    // Ten seconds are cut to 0.1 s: five steps, and a call due at 0.5 s stays waiting.
    {"AStallRunsFiveStepsAndItsLeftoverNeverReachesGameTime",
     [](Rig& r) {
       r.Add("a").Invoke("Ping", 0.5);
       r.Settle();
       r.Frame(10.0);
       r.Frame();
     },
     {"input:probe",   "fixed:a",       "physics:probe", "fixed:a",       "physics:probe",
      "fixed:a",       "physics:probe", "fixed:a",       "physics:probe", "fixed:a",
      "physics:probe", "update:a",      "tweens:probe",  "animate:probe", "late:a",
      "render:probe",  "input:probe",   "fixed:a",       "physics:probe", "update:a",
      "tweens:probe",  "animate:probe", "late:a",        "render:probe"}},

    // At four times speed 0.1 s holds twenty steps: five run, the fixed clock catches up
    // with game time (0.4 s), and the next frame (to 0.467 s) runs three.
    {"AStallOnAFastClockRunsFiveStepsAndDropsTheRest",
     [](Rig& r) {
       r.Add("a");
       r.engine.time().timeScale = 4;
       r.Frame(0.1);
       r.Frame();
     },
     {"awake:a",       "enable:a",      "input:probe",   "start:a",       "fixed:a",
      "physics:probe", "fixed:a",       "physics:probe", "fixed:a",       "physics:probe",
      "fixed:a",       "physics:probe", "fixed:a",       "physics:probe", "update:a",
      "tweens:probe",  "animate:probe", "late:a",        "render:probe",  "input:probe",
      "fixed:a",       "physics:probe", "fixed:a",       "physics:probe", "fixed:a",
      "physics:probe", "update:a",      "tweens:probe",  "animate:probe", "late:a",
      "render:probe"}},

    // Made in the first of two steps: no FixedUpdate in the second, Start before Update.
    {"AComponentMadeInAFixedStepStartsAfterTheStepsAndUpdatesInTheSameFrame",
     [](Rig& r) {
       Hooks& a = r.Add("a");
       r.Settle();
       a.onFixed = [&r] { r.Add("b"); };
       r.Frame(0.04);
     },
     {"input:probe", "fixed:a", "awake:b", "enable:b", "physics:probe", "fixed:a", "physics:probe",
      "start:b", "update:a", "update:b", "tweens:probe", "animate:probe", "late:a", "late:b",
      "render:probe"}},

    // Both fall due in the frame reaching 0.05 s; the earlier due runs first.
    {"DueRoutinesAndCallsRunAfterUpdateEarliestDueFirst",
     [](Rig& r) {
       Hooks& a = r.Add("a");
       a.Invoke("Ping", 0.05);
       a.StartCoroutine(a.Wait(0.04));
       r.Settle();
       r.Frame();
       r.log.clear();
       r.Frame();
     },
     {"input:probe", "fixed:a", "physics:probe", "update:a", "routine:a", "call:a", "tweens:probe",
      "animate:probe", "late:a", "render:probe"}},

    // Destroyed in a's Update: b misses its own Update and LateUpdate, and goes after render.
    {"ADestroyIsDeferredToAfterRender",
     [](Rig& r) {
       Hooks& a = r.Add("a");
       Hooks& b = r.Add("b");
       r.Settle();
       a.onUpdate = [&r, &b] { r.engine.Destroy(b.gameObject()); };
       r.Frame();
     },
     {"input:probe", "fixed:a", "fixed:b", "physics:probe", "update:a", "tweens:probe",
      "animate:probe", "late:a", "render:probe", "disable:b", "destroy:b", "unlink:b"}},

    // Pausing tells the components at once and stops nothing in the frames between.
    {"PauseAndResumeAreToldAtOnceAndFramesRunAsUsual",
     [](Rig& r) {
       r.Add("a");
       r.Settle();
       r.engine.SetPaused(true);
       r.Frame();
       r.engine.SetPaused(false);
     },
     {"pause:a", "input:probe", "fixed:a", "physics:probe", "update:a", "tweens:probe",
      "animate:probe", "late:a", "render:probe", "resume:a"}},

    // Frozen from the frame after the call: input, the Update of b (it runs while frozen)
    // and render; a's hooks, the steps, due calls, tweens and animation wait.
    {"AFrozenFrameRunsInputTheUpdatesThatRunWhileFrozenAndRender",
     [](Rig& r) {
       Hooks& a = r.Add("a");
       a.Invoke("Ping", 0.01);
       r.Add("b").runWhileFrozen = true;
       r.Settle();
       r.engine.SetFrozen(engine::Engine::FreezeReason::Menu, true);
       r.Frame();
     },
     {"input:probe", "update:b", "render:probe"}},

    // A component that runs while frozen and first shows in a frozen frame starts there.
    {"AFrozenFrameStartsWhatRunsWhileFrozen",
     [](Rig& r) {
       r.Settle();
       r.engine.SetFrozen(engine::Engine::FreezeReason::Focus, true);
       r.Add("a");
       r.Add("b").runWhileFrozen = true;
       r.Frame();
     },
     {"awake:a", "enable:a", "awake:b", "enable:b", "input:probe", "start:b", "update:b",
      "render:probe"}},

    // Requested in the first frame, switched at the end of the second after the frame's
    // own destruction (k, kept across loads, was destroyed for this frame). The new scene
    // starts in the third, before its fixed step; d, destroyed while it was built, goes
    // at the end of the third.
    {"ASceneLoadSwitchesAtTheEndOfTheNextFrameAfterDestruction",
     [](Rig& r) {
       r.engine.scenes().Register("next", [&r](engine::Engine&) {
         r.Add("c");
         r.engine.Destroy(r.Add("d").gameObject());
       });
       Hooks& a = r.Add("a");
       a.onUpdate = [&r] { r.engine.scenes().LoadSceneAsync("next"); };
       Hooks& k = r.Add("k");
       r.engine.DontDestroyOnLoad(k.gameObject());
       r.Settle();
       r.engine.Destroy(k.gameObject());
       r.Frame();
       r.Frame();
     },
     {"input:probe",   "fixed:a",       "physics:probe", "update:a",     "tweens:probe",
      "animate:probe", "late:a",        "render:probe",  "disable:k",    "destroy:k",
      "unlink:k",      "disable:a",     "destroy:a",     "unlink:a",     "unload:probe",
      "load:probe",    "awake:c",       "enable:c",      "input:probe",  "start:c",
      "fixed:c",       "physics:probe", "update:c",      "tweens:probe", "animate:probe",
      "late:c",        "render:probe",  "unlink:d"}},
};

class FrameOrder : public ::testing::TestWithParam<FrameCase> {
 protected:
  Rig rig;
};

TEST_P(FrameOrder, PhasesRunInTheirPlace) {
  GetParam().run(rig);
  EXPECT_EQ(rig.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameOrder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
