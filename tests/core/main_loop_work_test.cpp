// The main-loop work queue: rounds of one step per job in posting order, the frame's
// budget, a job finished on demand, jobs that change the queue from inside a step (or
// throw), and the engine's frame pumping the shared queue.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/main_loop_work.hpp"

namespace {

using engine::MainLoopWork;
using Step = MainLoopWork::Step;
using std::chrono::milliseconds;

// Far more time than any scripted job takes, so a pump given it ends because of what the jobs
// answer and not because of the clock.
constexpr milliseconds kPlenty{10'000};

// A job that logs its name at each step and says what its script says, Done after it.
MainLoopWork::Job Scripted(std::vector<std::string>& log, std::string name,
                           std::vector<Step> script) {
  // The closure owns its name, script and position, so jobs don't disturb each other, but it holds
  // the log by reference: the log must live until the job has run for the last time.
  return [&log, name, script, at = size_t{0}]() mutable {
    log.push_back(name);
    // A script runs one step longer than its length: {More, More} logs the name three times, the
    // last time with Done. An empty script is Done at its first step.
    return at < script.size() ? script[at++] : Step::Done;
  };
}

struct RoundCase {
  const char* what;
  std::vector<std::vector<Step>> scripts;  // jobs "a", "b", ... in posting order
  std::vector<std::string> steps;          // the steps one pump runs, in order
  size_t left;                             // jobs still queued after it
};

class MainLoopWorkRounds : public ::testing::TestWithParam<RoundCase> {};

TEST_P(MainLoopWorkRounds, OneStepPerJobPerRoundInPostingOrder) {
  const RoundCase& c = GetParam();
  MainLoopWork work;
  std::vector<std::string> log;
  for (size_t i = 0; i < c.scripts.size(); ++i)
    work.Post(Scripted(log, std::string(1, char('a' + i)), c.scripts[i]));
  work.Pump(kPlenty);
  EXPECT_EQ(log, c.steps);
  size_t left = 0;
  // Relies on a new queue numbering its jobs 1, 2, 3 in posting order, since the ids Post returned
  // were not kept.
  for (MainLoopWork::Id id = 1; id <= c.scripts.size(); ++id)
    left += work.Has(id);
  EXPECT_EQ(left, c.left);
}

// In the second case a needs three steps, b waits three times and c is done at once. The rounds
// are a b c, a b, a b; in the third a is done and only the waiting b remains, so the pump ends
// with one job left. In the last case a's Wait does not end the pump, because b said More in the
// same round.
INSTANTIATE_TEST_SUITE_P(
    All, MainLoopWorkRounds,
    ::testing::Values(
        RoundCase{"done at once", {{}, {}}, {"a", "b"}, 0},
        RoundCase{"more goes round again, after the others",
                  {{Step::More, Step::More}, {Step::Wait, Step::Wait, Step::Wait}, {}},
                  {"a", "b", "c", "a", "b", "a", "b"},
                  1},
        RoundCase{"waiting jobs alone end the pump", {{Step::Wait}, {Step::Wait}}, {"a", "b"}, 2},
        RoundCase{"a job that waits once is asked again in a later round",
                  {{Step::Wait, Step::More}, {Step::More}},
                  {"a", "b", "a", "b", "a"},
                  0}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "done at
      // once" becomes done_at_once. Two descriptions must not become the same name.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(MainLoopWorkBudget, APumpStopsOnceItsTimeIsSpentAndTheNextGoesOn) {
  MainLoopWork work;
  constexpr int kSteps = 200;
  int steps = 0;
  // Each step sleeps at least 1 ms, so the whole job needs 200 ms or more and cannot fit in one
  // pump of 10 ms, however fast the machine.
  work.Post([&steps] {
    std::this_thread::sleep_for(milliseconds(1));
    return ++steps < kSteps ? Step::More : Step::Done;
  });
  work.Pump(milliseconds(10));
  const int first = steps;
  EXPECT_GE(first, 1);
  EXPECT_LT(first, kSteps) << "the budget ends the pump, not the job";
  work.Pump(milliseconds(10));
  EXPECT_GT(steps, first);
  // Ends because a pump gives a queued job at least one step, even when its time is short.
  while (!work.empty())
    work.Pump(milliseconds(10));
  EXPECT_EQ(steps, kSteps);
}

TEST(MainLoopWorkBudget, EveryJobGetsAStepEvenWithNoTimeLeft) {
  MainLoopWork work;
  std::vector<std::string> log;
  work.Post(Scripted(log, "a", {Step::More, Step::More}));
  work.Post(Scripted(log, "b", {Step::More}));
  // With no time at all the first round still runs through b; what the budget stops is the second
  // round, which both jobs asked for.
  work.Pump(milliseconds(0));
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(MainLoopWorkFinish, RunsOneJobToItsEndNowAndLeavesTheOthers) {
  MainLoopWork work;
  std::vector<std::string> log;
  work.Post(Scripted(log, "a", {Step::More}));
  MainLoopWork::Id b = work.Post(Scripted(log, "b", {Step::More, Step::More}));
  // Two Mores and the closing Done make three steps in a row, with no turn for a, although a was
  // posted first.
  EXPECT_TRUE(work.Finish(b));
  EXPECT_EQ(log, (std::vector<std::string>{"b", "b", "b"}));
  EXPECT_FALSE(work.Has(b));
  EXPECT_TRUE(work.Has(1));
  // True means that nothing of that id is left to run, which also holds for an id the queue has
  // never given out.
  EXPECT_TRUE(work.Finish(b)) << "a finished job is done";
  EXPECT_TRUE(work.Finish(12345)) << "so is one never posted";
}

TEST(MainLoopWorkFinish, StopsAtAJobThatWaitsForALaterFrame) {
  MainLoopWork work;
  std::vector<std::string> log;
  MainLoopWork::Id a = work.Post(Scripted(log, "a", {Step::More, Step::Wait}));
  // Finish runs the More, meets the Wait and gives up after two steps with the job still queued.
  // The second call finds the script used up, gets Done and returns true.
  EXPECT_FALSE(work.Finish(a));
  EXPECT_EQ(log.size(), 2u);
  EXPECT_TRUE(work.Has(a));
  EXPECT_TRUE(work.Finish(a));
}

// The first step cancels victim before its turn, runs both steps of finished from inside its own,
// and posts a job that still runs in this pump, after self. The ids are captured by reference
// because they are only known after the first job is posted; no step reads them before Pump.
TEST(MainLoopWorkChanges, AStepMayCancelPostFinishAndPumpSafely) {
  MainLoopWork work;
  std::vector<std::string> log;
  MainLoopWork::Id victim = 0, posted = 0, finished = 0;
  work.Post([&] {
    log.push_back("a");
    work.Cancel(victim);
    posted = work.Post(Scripted(log, "posted", {}));
    work.Finish(finished);
    work.Pump(kPlenty);  // nothing: a pump is under way
    return Step::Done;
  });
  victim = work.Post(Scripted(log, "victim", {}));
  finished = work.Post(Scripted(log, "finished", {Step::More}));
  // Declared before the job so that the lambda can refer to its own id. The cancel wins over the
  // More returned after it: self is logged once.
  MainLoopWork::Id self = 0;
  self = work.Post([&] {
    log.push_back("self");
    work.Cancel(self);
    return Step::More;
  });
  work.Pump(kPlenty);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "finished", "finished", "self", "posted"}));
  EXPECT_TRUE(work.empty());
  EXPECT_NE(posted, 0u);
}

TEST(MainLoopWorkChanges, AStepsExceptionReachesThePumpsCallerAndTheQueueGoesOn) {
  MainLoopWork work;
  std::vector<std::string> log;
  bool threw = false;
  work.Post([&threw]() -> Step {
    if (!threw) {
      threw = true;
      throw std::runtime_error("broken step");
    }
    return Step::Done;
  });
  work.Post(Scripted(log, "b", {}));
  EXPECT_THROW(work.Pump(kPlenty), std::runtime_error);
  // The throw must not leave the broken pump's deadline behind. The next Pump also has to work,
  // which it would not if the queue still thought a pump was under way.
  EXPECT_EQ(work.until(), std::chrono::steady_clock::time_point::max());
  work.Pump(kPlenty);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  EXPECT_TRUE(work.empty());
}

TEST(MainLoopWorkEngine, EveryFrameGivesTheSharedQueueItsShare) {
  engine::Engine e;
  MainLoopWork& shared = MainLoopWork::Shared();
  std::vector<int64_t> frames;
  // The shared queue outlives this test while the job refers to its locals, so the job has to be
  // done before the test returns. It waits twice and is done on its third frame, leaving two of
  // the five frames to show that it is not called again.
  MainLoopWork::Id id = shared.Post([&] {
    frames.push_back(e.time().frameCount);
    return frames.size() < 3 ? Step::Wait : Step::Done;
  });
  for (int i = 0; i < 5; ++i)
    e.RunFrame(1.0 / 60.0);
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_FALSE(shared.Has(id));
}

}  // namespace
