// The art's worker pool: every task runs exactly once and on a worker, tasks that start
// tasks finish even on one worker, results keep their order, and a task's exception
// reaches the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "art/parallel.hpp"
#include "art/sdf.hpp"
#include "art/worker_pool.hpp"

namespace art {
namespace {

struct PoolCase {
  int threads;
  size_t tasks;     // at the top level
  size_t children;  // pieces each task starts of its own (0: none)
};

class WorkerPoolRuns : public ::testing::TestWithParam<PoolCase> {};

TEST_P(WorkerPoolRuns, EveryPieceOnceInOrder) {
  const PoolCase c = GetParam();
  // The first c.tasks counters belong to the tasks, the rest to their children, c.children in a
  // row for each task. In the case {3, 20, 5} there are 120 counters, and child 3 of task 2 is at
  // 20 + 2 * 5 + 3 = 33.
  std::vector<std::atomic<int>> runs(c.tasks * (c.children + 1));
  std::vector<std::vector<size_t>> childResults(c.tasks);
  WorkerPool pool(c.threads);
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::function<void()>> tasks;
  for (size_t t = 0; t < c.tasks; ++t) {
    // t is copied because the loop variable moves on before the task runs. The rest is held by
    // reference, so RunAll may return only after the last task has finished with it. Each task
    // writes only its own childResults element, so that vector needs no lock.
    tasks.push_back([&, t] {
#ifndef TILEFALL_NO_THREADS
      EXPECT_EQ(WorkerPool::Current(), &pool);
      EXPECT_NE(std::this_thread::get_id(), caller) << "the caller only waits";
#else
      EXPECT_EQ(std::this_thread::get_id(), caller) << "no workers: the caller runs them";
#endif
      ++runs[t];
      childResults[t] = EachInParallel(c.children, [&, t](size_t i) {
        ++runs[c.tasks + t * c.children + i];
        return t * 100 + i;
      });
    });
  }
  pool.RunAll(std::move(tasks));
  for (size_t i = 0; i < runs.size(); ++i)
    EXPECT_EQ(runs[i].load(), 1) << "piece " << i;
  for (size_t t = 0; t < c.tasks; ++t) {
    ASSERT_EQ(childResults[t].size(), c.children);
    for (size_t i = 0; i < c.children; ++i)
      EXPECT_EQ(childResults[t][i], t * 100 + i);
  }
}

// {1, 8, 8} is the tightest case: the only worker is inside a task that waits for its children, so
// waiting idly for another worker to make them would hang.
INSTANTIATE_TEST_SUITE_P(All, WorkerPoolRuns,
                         ::testing::Values(PoolCase{1, 1, 0}, PoolCase{1, 8, 8}, PoolCase{2, 3, 40},
                                           PoolCase{4, 64, 0}, PoolCase{3, 20, 5}));

TEST(WorkerPool, ATasksExceptionReachesTheCallerAfterTheOthersRan) {
  WorkerPool pool(2);
  std::atomic<int> ran = 0;
  std::vector<std::function<void()>> tasks;
  for (int i = 0; i < 6; ++i) {
    tasks.push_back([&ran, i] {
      // Counted before the throw, so the broken task is among the six; a pool that dropped its
      // queue at the first exception would stop short of 6.
      ++ran;
      if (i == 2) throw std::runtime_error("broken piece");
    });
  }
  EXPECT_THROW(pool.RunAll(std::move(tasks)), std::runtime_error);
  EXPECT_EQ(ran.load(), 6);
  // The pool still works afterwards.
  pool.RunAll({[&ran] { ++ran; }});
  EXPECT_EQ(ran.load(), 7);
}

TEST(WorkerPool, PiecesWithoutAPoolRunOnThreadsOfTheirOwn) {
  ASSERT_EQ(WorkerPool::Current(), nullptr);
  std::vector<int> squares = EachInParallel(5, [](size_t i) { return static_cast<int>(i * i); });
  EXPECT_EQ(squares, (std::vector<int>{0, 1, 4, 9, 16}));
}

// SparseUnion skips shapes by their bounds; its values must be the plain union's.
TEST(SparseUnion, SameValuesAsTheUnion) {
  using namespace sdf;
  struct Set {
    const char* name;
    std::vector<Shape> shapes;
  };
  const std::vector<Set> sets = {
      {"strokes apart",
       {Segment({-2, 0}, {-1, 1}, 0.1f), Segment({0, -1}, {0, 1}, 0.12f),
        Arc({1.5f, 0}, 0.4f, 20, 300, 0.1f)}},
      {"overlapping, one inside another",
       {Circle({0, 0}, 1), Circle({0.2f, 0}, 0.3f), Segment({-1.5f, 0}, {1.5f, 0}, 0.2f)}},
      {"far one first", {Circle({5, 5}, 0.2f), Circle({0, 0}, 0.5f), Circle({0.4f, 0}, 0.5f)}},
  };
  // The comparison is exact, with no tolerance, so skipping a shape may not change even the last
  // bit. The grid runs up to 6 in both directions to take in the circle at (5, 5).
  for (const Set& set : sets) {
    Shape plain = Union(set.shapes), sparse = SparseUnion(set.shapes);
    for (float y = -2.5f; y <= 6; y += 0.07f) {
      for (float x = -3; x <= 6; x += 0.07f)
        ASSERT_EQ(sparse({x, y}), plain({x, y})) << set.name << " at " << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace art
