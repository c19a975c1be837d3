#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "bots/casual_bot.hpp"
#include "engine/core/engine.hpp"

namespace {

using bots::CasualBot;
using bots::CasualSight;
using bots::MatchView;
using engine::Vector2;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;
constexpr Vector3 kTile{3, 0, 0};
constexpr Vector3 kDecoy{-3, 0, 0};

float DegreesBetween(Vector2 a, Vector2 b) {
  // Rounding can leave the dot product of two unit vectors just above 1, where acos gives NaN,
  // hence the clamp below. The angle has no sign: 90 is a quarter turn to either side.
  float c = Vector2::Dot(a.normalized(), b.normalized());
  return std::acos(std::clamp(c, -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>;
}

// Drops the height: world x and z become stick x and y. Play applies the same mapping backwards
// when it moves the player.
Vector2 Flat(Vector3 v) {
  return {v.x, v.z};
}

// A turn seen from the middle of the floor: one safe tile to the right, painted at
// `paintedAt`. The player walks where the stick points unless something blocks it.
struct Turn {
  double paintedAt = 0;
  std::vector<Vector3> opponents;
  CasualSight sight;
  // Keeps the player at the start while the bot goes on steering, so its aim stays the same all
  // turn.
  bool blocked = false;

  MatchView At(double now, Vector3 player) const {
    MatchView v;
    v.playing = true;
    v.now = now;
    v.player = player;
    if (now >= paintedAt) v.safeTiles = {kTile};
    v.opponents = opponents;
    return v;
  }
};

Turn PaintedAt(double t) {
  Turn turn;
  turn.paintedAt = t;
  return turn;
}

Turn WithDecoyAt(double t) {
  Turn turn = PaintedAt(t);
  turn.sight.decoyTiles = {kDecoy};
  return turn;
}

constexpr float kWalkSpeed = 4;

struct Frame {
  double t;  // since the painting
  Vector3 player;
  Vector2 input;
};

// The inputs of one turn from the painting for `seconds`, starting in the middle, then
// a frame with nothing painted so the next call starts a new turn.
std::vector<Frame> Play(CasualBot& bot, const Turn& turn, double seconds) {
  std::vector<Frame> out;
  Vector3 player{};
  bot.See(turn.sight);
  for (double t = turn.paintedAt; t < turn.paintedAt + seconds; t += kFrame) {
    std::optional<Vector2> s = bot.Decide(turn.At(t, player));
    // Without an input the player stands still and nothing is recorded. So frames.front() is the
    // moment the bot set off, and an empty result means it never did.
    if (!s) continue;
    // The position is stored before the step, since the input was decided from it; the tests
    // measure the aim from that place.
    out.push_back({t - turn.paintedAt, player, *s});
    // A full push covers 4 / 60, about 0.067 units a frame, so the tile 3 units away takes some 45
    // frames.
    if (!turn.blocked) player += Vector3{s->x, 0, s->y} * (kWalkSpeed * kFrame);
  }
  MatchView between = turn.At(turn.paintedAt + seconds, player);
  between.safeTiles.clear();
  // The decoys are withdrawn as well, or they would reach into the next turn. The closing view
  // carries the time paintedAt + seconds, so paintings must lie further apart than that, as with 3
  // s turns every 5 s.
  bot.See({});
  bot.Decide(between);
  return out;
}

Vector2 Dir(Vector3 from, Vector3 to) {
  return Flat(to - from);
}

// The extra tenth of a degree absorbs float error in the measured angle.
constexpr float kWobble = CasualBot::kWobbleDegrees + 0.1f;

class Casual : public ::testing::Test {
 protected:
  engine::Engine engine;
};

TEST_F(Casual, ReactsAfterAHumanPauseThatDiffersFromPaintingToPainting) {
  CasualBot bot(engine, 7);
  std::vector<double> reactions;
  for (int i = 0; i < 300; ++i) {
    Turn turn = PaintedAt(i * 5.0);
    auto frames = Play(bot, turn, 3.0);
    ASSERT_FALSE(frames.empty()) << "painting " << i << ": never set off";
    reactions.push_back(frames.front().t);
  }
  std::sort(reactions.begin(), reactions.end());
  EXPECT_GE(reactions.front(), CasualBot::kReactionMin - 1e-9);
  // Decide runs once a frame, so a pause that ends between two frames shows up to one frame late.
  EXPECT_LE(reactions.back(), CasualBot::kReactionMax + kFrame);
  double median = reactions[reactions.size() / 2];
  EXPECT_NEAR(median, CasualBot::kReactionMedian, 0.15);
  EXPECT_GT(reactions.back() - reactions.front(), 0.8) << "a person is not a metronome";
}

TEST_F(Casual, SometimesHeadsForADecoyFirstAndTurnsToTheSafeTileOnceItNotices) {
  CasualBot bot(engine, 11);
  int detours = 0;
  const int turns = 400;
  for (int i = 0; i < turns; ++i) {
    Turn turn = WithDecoyAt(i * 8.0);
    auto frames = Play(bot, turn, 6.0);
    ASSERT_FALSE(frames.empty());
    // Tile and decoy lie 180 degrees apart as seen from the start, so the first input alone tells
    // which one was chosen.
    bool detour = DegreesBetween(frames.front().input, Flat(kDecoy)) <= kWobble;
    detours += detour;
    if (!detour) {
      EXPECT_LE(DegreesBetween(frames.front().input, Flat(kTile)), kWobble);
      continue;
    }
    // The look at the decoy is counted from setting off, not from the painting; the added frame
    // covers the time step.
    double noticedBy = frames.front().t + CasualBot::kDecoyLookMax + kFrame;
    for (const Frame& f : frames) {
      if (f.t >= noticedBy) {
        // Measured from where the player is now, because the detour has already carried it away
        // from the middle.
        EXPECT_LE(DegreesBetween(f.input, Dir(f.player, kTile)), kWobble)
            << "painting " << i << " at " << f.t << " s: still on the decoy";
      }
    }
    EXPECT_LT(Vector2::Distance(Flat(frames.back().player), Flat(kTile)), 0.5f)
        << "painting " << i << ": never got to the tile";
  }
  float share = static_cast<float>(detours) / turns;
  // Over 400 turns the share has a standard deviation of at most 0.025, so 0.08 allows for more
  // than three of them.
  EXPECT_NEAR(share, CasualBot::kDecoyChance, 0.08f);
}

struct WayCase {
  const char* name;
  Vector3 opponent;
  bool knocks;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages, so
// it has to stay in the namespace of WayCase.
void PrintTo(const WayCase& c, std::ostream* os) {
  *os << c.name;
}

class KnocksOnlyInTheWay : public ::testing::TestWithParam<WayCase> {
 protected:
  engine::Engine engine;
};

// The tile is 3 units to the right; the opponent's place decides whether the first steer
// goes for the tile or into the opponent.
TEST_P(KnocksOnlyInTheWay, AimsAtTheOpponentOnlyWhenItStandsOnThePath) {
  const WayCase& c = GetParam();
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    CasualBot bot(engine, seed);
    Turn turn;
    turn.opponents = {c.opponent};
    auto frames = Play(bot, turn, 3.0);
    ASSERT_FALSE(frames.empty());
    Vector2 aim = c.knocks ? Flat(c.opponent) : Flat(kTile);
    // Only the first input is compared: it is decided from the middle, where both directions are
    // known.
    EXPECT_LE(DegreesBetween(frames.front().input, aim), kWobble) << "seed " << seed;
    EXPECT_EQ(bots::InTheWay(turn.opponents, {0, 0, 0}, kTile) != nullptr, c.knocks);
  }
}

// The path runs along x from 0 to 3. An opponent 0.85 to its side blocks it and one 1.2 to its
// side does not; one 0.8 behind the start or 0.6 past the tile is close to the line but outside
// the stretch to walk.
INSTANTIATE_TEST_SUITE_P(Places, KnocksOnlyInTheWay,
                         ::testing::Values(WayCase{"OnThePath", {1.0f, 0, 0.85f}, true},
                                           WayCase{"JustBesideThePath", {1.0f, 0, -1.2f}, false},
                                           WayCase{"Behind", {-0.8f, 0, 0}, false},
                                           WayCase{"BeyondTheTile", {3.6f, 0, 0}, false}));

TEST_F(Casual, WobblesAroundTheAimButNeverPushesPastFull) {
  CasualBot bot(engine, 3);
  std::set<int> angles;
  for (int i = 0; i < 20; ++i) {
    for (const Frame& f : Play(bot, PaintedAt(i * 5.0), 3.0)) {
      float off = DegreesBetween(f.input, Dir(f.player, kTile));
      ASSERT_LE(off, kWobble);
      ASSERT_LE(f.input.magnitude(), 1.0f + 1e-5f);
      // Close to the tile the push eases off, so the lower bound holds only outside the ease
      // radius.
      if (Vector2::Distance(Flat(f.player), Flat(kTile)) > bots::Bot::kEaseRadius) {
        ASSERT_GE(f.input.magnitude(), CasualBot::kPushMin - 1e-5f);
      }
      // Cut to whole degrees, so the checks below need more than five different values and one of
      // at least 11: a constant offset would fail.
      angles.insert(static_cast<int>(off));
    }
  }
  EXPECT_GT(angles.size(), 5u) << "the finger never wavered";
  EXPECT_GT(*angles.rbegin(), 10);
}

TEST_F(Casual, FollowsTheTutorialArrowAndStandsStillWithNothingToGoFor) {
  CasualBot bot(engine, 5);
  MatchView v;
  v.playing = true;
  for (double t = 0; t < 3; t += kFrame) {
    v.now = t;
    EXPECT_FALSE(bot.Decide(v)) << "nothing painted at " << t << " s";
  }
  Vector3 arrow{0, 0, -2.5f};
  CasualSight sight;
  sight.arrowSpot = arrow;
  bot.See(sight);
  std::optional<Vector2> first;
  // The pause before reacting applies to the arrow as well; the extra 0.1 s is six frames of
  // margin.
  for (double t = 3; t < 3 + CasualBot::kReactionMax + 0.1 && !first; t += kFrame) {
    v.now = t;
    first = bot.Decide(v);
  }
  ASSERT_TRUE(first) << "the arrow shows where to go";
  EXPECT_LE(DegreesBetween(*first, Flat(arrow)), kWobble);
}

// The last opponent shares the one tile left: with nothing painted for a long while it
// goes and pushes the nearest opponent, and a painting sets it back to the tiles.
TEST_F(Casual, PushesTheNearestOpponentOnlyAfterALongWaitForNothing) {
  CasualBot bot(engine, 9);
  MatchView v;
  v.playing = true;
  // Seen from the middle these are about 5.7 and 1.5 units away, and the nearer one comes second,
  // so taking the first in the list would fail.
  v.opponents = {{4, 0, 4}, {0, 0, 1.5f}};
  double firstPush = -1;
  for (double t = 0; t < CasualBot::kBoredSeconds + 1 && firstPush < 0; t += kFrame) {
    v.now = t;
    if (auto s = bot.Decide(v)) {
      firstPush = t;
      EXPECT_LE(DegreesBetween(*s, Flat(v.opponents[1])), kWobble) << "the nearer one";
    }
  }
  EXPECT_NEAR(firstPush, CasualBot::kBoredSeconds, 2 * kFrame);
  v.safeTiles = {kTile};
  v.now += kFrame;
  EXPECT_FALSE(bot.Decide(v)) << "a painting: back to reacting to it";
  v.safeTiles.clear();
  // Twenty seconds pass at once, yet the wait must count from the first view without a tile, not
  // from the last push.
  v.now += 20;
  EXPECT_FALSE(bot.Decide(v)) << "the next match starts with a fresh wait";
}

// Told to push an opponent off the one tile left, it goes for it at once; leaning on it
// without a knock (the player's body held against the opponent's, inside its reach),
// it steps back out of reach for a run-up, never off the tile, and charges again.
TEST_F(Casual, PushesOffTheHintsOpponentWithARunUpThatStaysOnTheTile) {
  const Vector3 middle{0, 0, -2.7f};
  const float tileHalf = 1.2f, bodies = 0.68f, reach = 0.86f;
  struct Case {
    const char* where;
    Vector3 opponent, player;  // from the tile's middle
  };
  for (const Case& c :
       {Case{"off the middle", {-0.4f, 0, 0.2f}, {0.3f, 0, 0.9f}},
        Case{"in the middle", {}, {0.3f, 0, 0.9f}},
        Case{"near an edge", {0, 0, -0.9f}, {0.3f, 0, 0.2f}},
        Case{"the player at the edge behind it", {0.06f, 0, 0.53f}, {0.3f, 0, 1.15f}}}) {
    SCOPED_TRACE(c.where);
    const Vector3 opponent = middle + c.opponent;
    CasualBot bot(engine, 3);
    CasualSight sight;
    sight.pushOff = bots::PushOffSight{opponent, middle};
    bot.See(sight);
    MatchView v;
    v.playing = true;
    v.player = middle + c.player;
    v.opponents = {opponent};
    bool leant = false, outOfReach = false, chargedAgain = false;
    for (double t = 0; t < 5 && !chargedAgain; t += kFrame) {
      v.now = t;
      std::optional<Vector2> s = bot.Decide(v);
      ASSERT_TRUE(s) << "it never stands about while told to push";
      if (t == 0) {
        EXPECT_LE(DegreesBetween(*s, Dir(v.player, opponent)), kWobble) << "at once, at it";
      }
      Vector3 next = v.player + Vector3{s->x, 0, s->y} * (kWalkSpeed * kFrame);
      Vector2 apart = Flat(next - opponent);
      if (apart.magnitude() < bodies) {  // held against its body
        next = opponent + Vector3{apart.x, 0, apart.y}.normalized() * bodies;
        chargedAgain |= outOfReach;
        leant = true;
      }
      v.player = next;
      outOfReach |= leant && apart.magnitude() > reach;
      ASSERT_LE(std::abs(v.player.x - middle.x), tileHalf) << "off the tile at " << t;
      ASSERT_LE(std::abs(v.player.z - middle.z), tileHalf) << "off the tile at " << t;
    }
    EXPECT_TRUE(leant);
    EXPECT_TRUE(outOfReach) << "no run-up";
    EXPECT_TRUE(chargedAgain);
    // Knocked over (no longer upright), it is not chased over the edge: back to the
    // tile's middle.
    v.opponents.clear();
    v.now += kFrame;
    std::optional<Vector2> s = bot.Decide(v);
    ASSERT_TRUE(s);
    EXPECT_LE(DegreesBetween(*s, Dir(v.player, middle)), 1);
  }
}

// Held in place (a body lying in the way), it steps aside and then aims again.
TEST_F(Casual, StepsAsideWhenItMakesNoHeadway) {
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    CasualBot bot(engine, seed);
    Turn turn = PaintedAt(0);
    turn.blocked = true;
    auto frames = Play(bot, turn, 4.0);
    ASSERT_FALSE(frames.empty());
    double start = frames.front().t;
    bool aside = false, againAtTheTile = false;
    for (const Frame& f : frames) {
      // The player never leaves the middle here, so the direction to the tile is the same in every
      // frame.
      float off = DegreesBetween(f.input, Flat(kTile));
      if (f.t < start + CasualBot::kStuckSeconds - kFrame) {
        ASSERT_LE(off, kWobble) << "seed " << seed << ": aside before being stuck";
      }
      aside |= std::abs(off - 90) <= kWobble;
      // Counts only once a sidestep has been seen, since the bot also aims at the tile before it
      // gets stuck.
      againAtTheTile |= aside && off <= kWobble;
    }
    EXPECT_TRUE(aside) << "seed " << seed;
    EXPECT_TRUE(againAtTheTile) << "seed " << seed;
  }
}

// Its draws come from its own stream: the game's generator is where it was, the same
// run seed gives the same player and another run seed another one.
TEST(CasualStream, SeedsFromTheRunAndLeavesTheGameDrawsAlone) {
  auto inputs = [](engine::Engine& engine) {
    // No seed is passed, unlike in the tests above, so the bot has to take its own from the
    // engine.
    CasualBot bot(engine);
    std::vector<Frame> all;
    for (int i = 0; i < 10; ++i) {
      auto frames = Play(bot, WithDecoyAt(i * 5.0), 3.0);
      all.insert(all.end(), frames.begin(), frames.end());
    }
    return all;
  };
  auto same = [](const std::vector<Frame>& a, const std::vector<Frame>& b) {
    // The form with both end iterators also fails on different lengths. Exact float comparison is
    // right, as equal seeds must give identical inputs.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Frame& x, const Frame& y) {
      return x.t == y.t && x.input == y.input;
    });
  };
  engine::Engine first(42), again(42), other(43);
  // A copy of the generator, so drawing from it later shows what the engine's own would have given
  // had the bot not touched it.
  engine::Random before = first.random();
  auto a = inputs(first);
  EXPECT_EQ(first.random().NextU64(), before.NextU64()) << "the game's stream moved";
  EXPECT_TRUE(same(a, inputs(again)));
  EXPECT_FALSE(same(a, inputs(other)));
}

TEST(CasualStream, MakeBotKnowsTheName) {
  engine::Engine engine;
  EXPECT_NE(dynamic_cast<CasualBot*>(bots::MakeBot("casual", engine).get()), nullptr);
}

}  // namespace
