// Generation a slice at a time: every piece is made once however many slices it takes,
// the results are those of a plain run, a slice whose time is up still makes one piece,
// pieces that share state are made together, and a piece's exception leaves the slice.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "art/parallel.hpp"
#include "art/slices.hpp"

namespace art {
namespace {

using Clock = std::chrono::steady_clock;

struct Shape {
  size_t outer;   // pieces of the top call
  size_t inner;   // pieces each of them starts (0: none)
  bool together;  // the inner pieces share state: under PauseSlicing
};

using Made = std::map<std::pair<size_t, size_t>, int>;

// A generator of that shape: top piece o returns the sum of its inner pieces' values.
// made counts how often each piece was made, by (o, i); i == inner for the top piece.
// Outside a slice the pieces may run on threads at once.
std::vector<size_t> Generate(const Shape& s, Made& made) {
  static std::mutex mutex;
  auto count = [&made](size_t o, size_t i) {
    std::lock_guard lock(mutex);
    ++made[{o, i}];
  };
  return EachInParallel(s.outer, [&](size_t o) {
    auto inner = [&](size_t i) {
      count(o, i);
      return 10 * o + i;
    };
    size_t sum = 0;
    if (s.together) {
      PauseSlicing hold;
      for (size_t v : EachInParallel(s.inner, inner))
        sum += v;
    } else {
      for (size_t v : EachInParallel(s.inner, inner))
        sum += v;
    }
    count(o, s.inner);
    return sum;
  });
}

class SlicedGeneration : public ::testing::TestWithParam<Shape> {};

TEST_P(SlicedGeneration, OneLeafPerSliceOutOfTimeSameResultsEachPieceOnce) {
  const Shape s = GetParam();
  Made plainMade, slicedMade;
  const std::vector<size_t> plain = Generate(s, plainMade);
  std::vector<size_t> sliced;
  Slices slices;
  int runs = 0;
  // A deadline already past: each slice makes the one piece it must.
  while (!slices.Run([&] { sliced = Generate(s, slicedMade); }, Clock::now())) {
    ASSERT_LT(++runs, 10'000) << "no progress";
  }
  ++runs;
  EXPECT_EQ(sliced, plain);
  const size_t leaves = s.together || s.inner == 0 ? s.outer : s.outer * s.inner;
  EXPECT_EQ(static_cast<size_t>(runs), std::max<size_t>(leaves, 1));
  for (const auto& [piece, count] : slicedMade) {
    bool top = piece.second == s.inner;
    // A top piece runs again in each slice until its inner pieces are all made; a leaf
    // is made once, and pieces made together once as a group.
    if (!top || s.together || s.inner == 0) {
      EXPECT_EQ(count, 1) << "piece " << piece.first << "/" << piece.second;
    }
  }
  EXPECT_EQ(slicedMade.size(), plainMade.size());
}

INSTANTIATE_TEST_SUITE_P(All, SlicedGeneration,
                         ::testing::Values(Shape{1, 0, false}, Shape{6, 0, false},
                                           Shape{3, 4, false}, Shape{4, 5, true},
                                           Shape{0, 0, false}));

TEST(SlicedGenerationTime, AFarDeadlineMakesEverythingInOneSlice) {
  Made made;
  Slices slices;
  std::vector<size_t> out;
  EXPECT_TRUE(slices.Run([&] { out = Generate({5, 5, false}, made); }, Clock::time_point::max()));
  EXPECT_EQ(out.size(), 5u);
  EXPECT_EQ(made.size(), 30u);
}

TEST(SlicedGenerationErrors, APiecesExceptionLeavesTheSliceAndPlainRunsFollow) {
  Slices slices;
  auto failing = [] {
    EachInParallel(3, [](size_t i) {
      if (i == 1) throw std::runtime_error("bad piece");
      return i;
    });
  };
  EXPECT_THROW(slices.Run(failing, Clock::time_point::max()), std::runtime_error);
  EXPECT_EQ(slices::Current(), nullptr);
  // Outside a slice the pieces are made as usual, every one each time.
  std::atomic<int> made = 0;
  EachInParallel(4, [&made](size_t) { return ++made; });
  EachInParallel(4, [&made](size_t) { return ++made; });
  EXPECT_EQ(made.load(), 8);
}

}  // namespace
}  // namespace art
