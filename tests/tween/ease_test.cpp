/*
 * Checks the easing curves in two ways: against known values at single points, and against each
 * other through the symmetry within a family. The points pin a curve's constants, while the family
 * test catches a slip in one of its three members. A loop over AllEases adds the ends, which must
 * be exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/ease.hpp"

namespace {

using engine::tween::Ease;
using engine::tween::Evaluate;

struct Point {
  Ease ease;
  float t;
  float expected;
};

class EaseAtKnownPoints : public ::testing::TestWithParam<Point> {};

TEST_P(EaseAtKnownPoints, MatchesTheCurve) {
  const Point& p = GetParam();
  EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f)
      << engine::tween::EaseName(p.ease) << " at " << p.t;
}

// OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, InExpo at 0.5 is 2^-5 = 0.03125 and OutBounce at
// 0.2 is 7.5625 * 0.04 = 0.3025. OutElastic is taken at 0.15, where its sine is 1, which leaves
// the decay 2^-1.5 on top of 1.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseAtKnownPoints,
    ::testing::Values(Point{Ease::Linear, 0.3f, 0.3f}, Point{Ease::InQuad, 0.5f, 0.25f},
                      Point{Ease::OutQuad, 0.5f, 0.75f}, Point{Ease::OutQuad, 0.25f, 0.4375f},
                      Point{Ease::InOutQuad, 0.25f, 0.125f}, Point{Ease::InOutQuad, 0.75f, 0.875f},
                      Point{Ease::InSine, 2 / 3.0f, 0.5f}, Point{Ease::OutSine, 1 / 3.0f, 0.5f},
                      Point{Ease::InOutSine, 0.5f, 0.5f}, Point{Ease::InOutSine, 0.25f, 0.1464466f},
                      Point{Ease::InCubic, 0.5f, 0.125f}, Point{Ease::OutCubic, 0.5f, 0.875f},
                      Point{Ease::InOutCubic, 0.25f, 0.0625f}, Point{Ease::InQuart, 0.5f, 0.0625f},
                      Point{Ease::OutQuint, 0.5f, 0.96875f}, Point{Ease::InExpo, 0.5f, 0.03125f},
                      Point{Ease::OutExpo, 0.5f, 0.96875f}, Point{Ease::OutCirc, 0.5f, 0.8660254f},
                      Point{Ease::InBack, 0.5f, -0.0876975f},
                      Point{Ease::OutBack, 0.5f, 1.0876975f},
                      Point{Ease::OutBounce, 0.5f, 0.765625f},
                      Point{Ease::OutBounce, 0.2f, 0.3025f},
                      Point{Ease::OutElastic, 0.15f, 1.0f + std::exp2(-1.5f)}));

// Equality here is exact, without a tolerance: the exponential 2^(10(t - 1)) alone gives about
// 0.001 at 0, so a formula may not do at the ends. Times outside 0 to 1 are held to the nearer
// end.
TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease e : engine::tween::AllEases()) {
    EXPECT_EQ(Evaluate(e, 0), 0.0f) << engine::tween::EaseName(e);
    EXPECT_EQ(Evaluate(e, 1), 1.0f) << engine::tween::EaseName(e);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << engine::tween::EaseName(e);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << engine::tween::EaseName(e);
    // NaN fails every ordered comparison, so a plain range check could let it through; it counts
    // as the start.
    EXPECT_EQ(Evaluate(e, NAN), 0.0f) << engine::tween::EaseName(e);
  }
}

// Each family's Out curve mirrors its In curve, and InOut is In squeezed into the first
// half and Out into the second; a slip in one formula breaks the pattern.
struct Family {
  Ease in, out, inOut;
  bool inOutJoins = true;  // false: the InOut curve has its own constants
};

class EaseFamily : public ::testing::TestWithParam<Family> {};

TEST_P(EaseFamily, OutMirrorsInAndInOutJoinsThem) {
  auto [in, out, inOut, inOutJoins] = GetParam();
  for (float t : {0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.8f, 0.95f}) {
    // For quad at 0.25 both sides are 0.4375.
    EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-5f) << t;
    // InOut is symmetric about its middle even with constants of its own, so this is checked
    // before the skip below.
    EXPECT_NEAR(Evaluate(inOut, t), 1 - Evaluate(inOut, 1 - t), 1e-5f) << t;
    if (!inOutJoins) continue;
    // For quad at 0.25 this is InQuad(0.5) / 2 = 0.125. At exactly 0.5 the second half applies,
    // with Out at 0.
    float joined = t < 0.5f ? Evaluate(in, 2 * t) / 2 : 0.5f + Evaluate(out, 2 * t - 1) / 2;
    EXPECT_NEAR(Evaluate(inOut, t), joined, 1e-5f) << t;
  }
}

// Each test is named by its In curve without the first two characters; gtest needs the names to be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Families, EaseFamily,
    ::testing::Values(Family{Ease::InSine, Ease::OutSine, Ease::InOutSine},
                      Family{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                      Family{Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                      Family{Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
                      Family{Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
                      Family{Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
                      Family{Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
                      Family{Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
                      Family{Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
                      Family{Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}),
    [](const auto& info) { return std::string(engine::tween::EaseName(info.param.in).substr(2)); });

TEST(Ease, DefaultIsQuadraticEaseOut) {
  EXPECT_EQ(engine::tween::kDefaultEase, Ease::OutQuad);
}

}  // namespace
