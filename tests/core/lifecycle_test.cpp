/*
 * Drives a real engine frame by frame and checks which hooks a component gets, when it gets them,
 * and how activity passes down a chain of parents. A recording component appends its hooks to a
 * journal owned by the fixture, and a test compares that journal after creating, switching or
 * destroying objects. Waking happens inside the call that causes it, while Start, Update and the
 * actual destruction need a frame to run. The last test counts fixed steps instead of hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace {

using engine::Engine;
using engine::GameObject;

// Writes every hook it receives into a shared journal as "name:Hook".
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}
  // Read when a hook runs, not when the component is made, so a test can rename it before it
  // wakes.
  std::string label = "r";

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_.push_back(label + ":" + hook); }
  std::vector<std::string>& journal_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void Frame() { engine.RunFrame(1.0 / 60.0); }
  // Declared before the engine because members are destroyed in reverse order.
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
};

TEST_F(LifecycleTest, CreationThenEnableThenStartBeforeFirstUpdate) {
  GameObject& o = engine.CreateObject("o");
  o.AddComponent<Recorder>(journal);
  // Both hooks have run by the time AddComponent returns, with no frame needed. Start waits for
  // the first frame and does not repeat in the second.
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  Frame();
  Frame();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:Update"}));
}

TEST_F(LifecycleTest, InactiveObjectIsNotCreatedUntilActivated) {
  GameObject& o = engine.CreateObject("o");
  o.SetActive(false);
  // Adding to an inactive object holds back even Awake, so the component exists but has written
  // nothing.
  Recorder& r = o.AddComponent<Recorder>(journal);
  Frame();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(r.isActiveAndEnabled());
  o.SetActive(true);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesWithTheParent) {
  GameObject& parent = engine.CreateObject("parent");
  parent.SetActive(false);
  GameObject& child = engine.CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>(journal);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag stays on; only the parent keeps it inactive. That is why switching the
  // parent alone is enough to wake it.
  EXPECT_TRUE(child.activeSelf());
  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(journal.back(), "r:OnDisable");
}

TEST_F(LifecycleTest, BuildBatchWakesAfterFieldsAreSetInCreationOrder) {
  {
    // While the scope lives, Awake and OnEnable are held back, which leaves room to set fields
    // after AddComponent. They run when the scope closes at the brace below.
    Engine::BuildScope scope(engine);
    GameObject& a = engine.CreateObject("a");
    Recorder& first = a.AddComponent<Recorder>(journal);
    GameObject& b = engine.CreateObject("b");
    Recorder& second = b.AddComponent<Recorder>(journal);
    EXPECT_TRUE(journal.empty());
    first.label = "first";
    second.label = "second";
  }
  // Each component gets its Awake and OnEnable together before the next one wakes; the batch does
  // not run all the Awakes first.
  EXPECT_EQ(journal, (std::vector<std::string>{"first:Awake", "first:OnEnable", "second:Awake",
                                               "second:OnEnable"}));
}

TEST_F(LifecycleTest, DisablingAComponentPairsOnDisableWithOnEnable) {
  GameObject& o = engine.CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>(journal);
  r.SetEnabled(false);
  // Repeating the same state is not a change, so it writes no second OnDisable.
  r.SetEnabled(false);
  // This frame passes while the component is disabled and brings neither Start nor Update. No
  // frame follows the enabling, so Start is still absent from the journal.
  Frame();
  r.SetEnabled(true);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
  GameObject& o = engine.CreateObject("o");
  GameObject& child = engine.CreateObject("child", &o.transform());
  child.AddComponent<Recorder>(journal);
  engine::Ref<GameObject> link = o.ref();
  engine::Ref<GameObject> childLink = child.ref();
  Frame();
  journal.clear();
  engine.Destroy(o);
  EXPECT_TRUE(link);  // still there until the frame ends
  // Destroy only marks the object: even OnDisable waits for the end of the frame.
  EXPECT_TRUE(journal.empty());
  Frame();
  // There is no r:Update here, since a marked object is skipped during the frame that removes it.
  // The child goes with its parent, though only the parent was passed to Destroy.
  EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
  EXPECT_FALSE(link);
  EXPECT_FALSE(childLink);
  EXPECT_EQ(engine.Find("o"), nullptr);
  EXPECT_TRUE(engine.objects().empty());
}

TEST_F(LifecycleTest, DestroyedComponentGetsNoFurtherUpdates) {
  GameObject& o = engine.CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>(journal);
  Frame();
  engine.Destroy(r);
  journal.clear();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
  // Destroying a component takes it off its object, and the object itself stays usable.
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(o.components().size(), 0u);
}

TEST_F(LifecycleTest, TimedDestroyWaitsItsDelay) {
  GameObject& o = engine.CreateObject("o");
  auto link = o.ref();
  engine.Destroy(o, 0.5);
  // 29 frames reach about 0.483 s, just short of the delay.
  for (int i = 0; i < 29; ++i)
    Frame();
  EXPECT_TRUE(link);
  Frame();  // 30 frames = 0.5 s
  EXPECT_FALSE(link);
}

TEST_F(LifecycleTest, SharedInstanceIsClearedWhenItsComponentDies) {
  // Hub sets the pointer itself but has no code to clear it, so the reset must come from the base
  // class. The pointer is static and would otherwise dangle into later tests.
  struct Hub : engine::Component, engine::SharedInstance<Hub> {
    void Awake() override { SetInstance(this); }
  };
  GameObject& o = engine.CreateObject("hub");
  Hub& hub = o.AddComponent<Hub>();
  EXPECT_EQ(Hub::instance, &hub);
  engine.Destroy(o);
  Frame();
  EXPECT_EQ(Hub::instance, nullptr);
}

// A chain a > b > c plus a loose object d, each read before and after one change so a
// value remembered from before the change would show.
struct ActivityCase {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing.
  void (*change)(GameObject& a, GameObject& b, GameObject& c, GameObject& d);
  bool cActive;  // c's activeInHierarchy after the change
};

void PrintTo(const ActivityCase& c, std::ostream* os) {
  *os << c.name;
}

class ActivityTest : public ::testing::TestWithParam<ActivityCase> {
 protected:
  Engine engine;
};

TEST_P(ActivityTest, ActiveInHierarchyFollowsEveryChangeAboveAnObject) {
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b", &a.transform());
  GameObject& c = engine.CreateObject("c", &b.transform());
  GameObject& d = engine.CreateObject("d");
  d.SetActive(false);
  // Besides checking the starting state, these reads give the engine a chance to remember a value
  // for each object, which the change must then make stale.
  for (GameObject* o : {&a, &b, &c})
    ASSERT_TRUE(o->activeInHierarchy());
  GetParam().change(a, b, c, d);
  EXPECT_EQ(c.activeInHierarchy(), GetParam().cActive);
  // Checks b against the rule itself: its own flag is on, and its parent, if it has one, is active
  // in the hierarchy. This holds whatever the case did to the chain.
  EXPECT_EQ(b.activeInHierarchy(),
            b.activeSelf() && (!b.transform().parent() ||
                               b.transform().parent()->gameObject().activeInHierarchy()));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ActivityTest,
    ::testing::Values(
        ActivityCase{"GrandparentOff", [](auto& a, auto&, auto&, auto&) { a.SetActive(false); },
                     false},
        ActivityCase{"GrandparentOffThenOn",
                     [](auto& a, auto&, auto& c, auto&) {
                       a.SetActive(false);
                       // Reading between the two changes matters: a remembered false must not
                       // survive the second change.
                       EXPECT_FALSE(c.activeInHierarchy());
                       a.SetActive(true);
                     },
                     true},
        ActivityCase{
            "ParentMovedUnderAnInactiveObject",
            [](auto&, auto& b, auto&, auto& d) { b.transform().SetParent(&d.transform()); }, false},
        ActivityCase{"MovedOutFromUnderAnInactiveObject",
                     [](auto&, auto& b, auto& c, auto& d) {
                       b.transform().SetParent(&d.transform());
                       EXPECT_FALSE(c.activeInHierarchy());
                       // With no parent, b becomes a root, and its own flag, never touched,
                       // decides again.
                       b.transform().SetParent(nullptr);
                     },
                     true},
        ActivityCase{"InactiveObjectTurnedOnAbove",
                     [](auto&, auto& b, auto& c, auto& d) {
                       b.transform().SetParent(&d.transform());
                       EXPECT_FALSE(c.activeInHierarchy());
                       // d is now the top of c's chain, so switching it on must reach c through
                       // two levels.
                       d.SetActive(true);
                     },
                     true},
        ActivityCase{"ItselfOff", [](auto&, auto&, auto& c, auto&) { c.SetActive(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FixedStepTest, FiftyStepsPerSecondAndAStallRunsOnlyAFew) {
  struct Counter : engine::Component {
    int steps = 0;
    double lastFixedTime = 0;
    void FixedUpdate() override {
      ++steps;
      // Inside a fixed step, time() gives the step's own clock and a delta of 0.02 s, not the
      // frame's 1/60 s.
      lastFixedTime = time().time;
      EXPECT_FLOAT_EQ(time().deltaTime, 0.02f);
    }
  };
  Engine engine;
  Counter& c = engine.CreateObject("c").AddComponent<Counter>();
  for (int i = 0; i < 60; ++i)
    engine.RunFrame(1.0 / 60.0);
  // 60 frames make 1 s, which holds 50 steps of 0.02 s, the last one at time 1.0.
  EXPECT_EQ(c.steps, 50);
  EXPECT_NEAR(c.lastFixedTime, 1.0, 1e-9);
  c.steps = 0;
  engine.RunFrame(3.0);  // a long stall is cut to the maximum frame gap
  // The gap is cut to 0.1 s, and 0.1 / 0.02 gives 5 steps instead of the 150 that 3 s would hold.
  EXPECT_EQ(c.steps, 5);
}

}  // namespace
