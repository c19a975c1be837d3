#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "art/test_support.hpp"
#include "tools/sound_levels.hpp"

namespace art {
namespace {

using test::SharedLibrary;

// Root mean square over all channels together. Summing in double keeps the squares from
// overflowing, and the divisor of at least 1 turns an empty sound into 0 instead of a division by
// zero. Samples 3 and 4 give sqrt(25 / 2), about 3.54.
double Rms(const engine::SoundSamples& s) {
  double sum = 0;
  for (int16_t v : s.samples)
    sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(std::max<size_t>(s.samples.size(), 1)));
}

struct Expected {
  const char* name;
  bool loops;
};

class Sounds : public ::testing::TestWithParam<Expected> {};

TEST_P(Sounds, PresentAudibleAndUnclipped) {
  const engine::SoundSamples* s = SharedLibrary().FindSound(GetParam().name);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sampleRate, 44100);
  EXPECT_TRUE(s->channels == 1 || s->channels == 2);
  // Samples are interleaved, so a remainder would mean a last frame that lacks a channel.
  EXPECT_EQ(s->samples.size() % static_cast<size_t>(s->channels), 0u);
  EXPECT_EQ(s->loops, GetParam().loops);
  EXPECT_GT(Rms(*s), 600) << "too quiet";
  int peak = 0;
  for (int16_t v : s->samples)
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LT(peak, 32000) << "clips";
  EXPECT_GT(peak, 8000);
}

TEST_P(Sounds, EffectsStartAndEndSilently) {
  // Loops have no silent ends to check; SeamIsSmooth looks at how they join instead.
  if (GetParam().loops) GTEST_SKIP();
  const engine::SoundSamples* s = SharedLibrary().FindSound(GetParam().name);
  ASSERT_NE(s, nullptr);
  EXPECT_LT(std::abs(s->samples.front()), 400);
  EXPECT_LT(std::abs(s->samples.back()), 100);
  EXPECT_LT(s->Seconds(), 2.5);
}

INSTANTIATE_TEST_SUITE_P(
    All, Sounds,
    ::testing::Values(Expected{"sfxCountDown3", false}, Expected{"sfxCountDown2", false},
                      Expected{"sfxCoundDown1", false}, Expected{"sfxImpact1", false},
                      Expected{"sfxImpact2", false}, Expected{"sfxImpact3", false},
                      Expected{"sfxImpact4", false}, Expected{"sfxImpact5", false},
                      Expected{"sfxWin", false}, Expected{"sfxLose", false},
                      Expected{"sfxClick", false}, Expected{"sfxUnlockSkin", false},
                      Expected{"BGMenu", true}, Expected{"BGGamePlay", true}),
    [](const ::testing::TestParamInfo<Expected>& info) { return std::string(info.param.name); });

TEST(Sounds, EffectsAreAllDifferent) {
  const auto& sounds = SharedLibrary().sounds;
  for (size_t i = 0; i < sounds.size(); ++i) {
    // Starting at i + 1 compares each pair once and never a sound with itself. Names are not
    // hashed, so the same sound under two names fails.
    for (size_t j = i + 1; j < sounds.size(); ++j) {
      test::Hasher a, b;
      a.Add(sounds[i].sound);
      b.Add(sounds[j].sound);
      EXPECT_NE(a.value(), b.value()) << sounds[i].name << " vs " << sounds[j].name;
    }
  }
}

// The step from the last frame to the first is no bigger than ordinary steps inside the
// loop, so playing it back to back has no click.
TEST(MusicLoops, SeamIsSmooth) {
  for (const char* name : {"BGMenu", "BGGamePlay"}) {
    const engine::SoundSamples* s = SharedLibrary().FindSound(name);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->channels, 2);
    EXPECT_GT(s->Seconds(), 8) << name;
    size_t frames = s->Frames();
    for (int c = 0; c < 2; ++c) {
      std::vector<int> steps;
      for (size_t f = 0; f + 1 < frames; ++f) {
        steps.push_back(std::abs(s->samples[(f + 1) * 2 + c] - s->samples[f * 2 + c]));
      }
      // Finds the 99th percentile without a full sort: of 1000 steps, index 990 gets the value it
      // would have if sorted. A few sharp attacks therefore can't raise the limit for the seam.
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
      int typical = steps[steps.size() * 99 / 100];
      int seam = std::abs(s->samples[static_cast<size_t>(c)] - s->samples[(frames - 1) * 2 + c]);
      EXPECT_LE(seam, typical) << name << " channel " << c;
    }
  }
}

// Small laptop and phone speakers play little below 250 Hz: a loop that keeps most of its
// energy down there sounds thin and muffled on them. Measured the way tilefall-levels
// measures a recording, and with headroom left under the limiter.
TEST(MusicLoops, CarryOnSmallSpeakersWithoutClipping) {
  const double minusOneDb = std::pow(10.0, -1 / 20.0);
  for (const char* name : {"BGMenu", "BGGamePlay"}) {
    SCOPED_TRACE(name);
    const engine::SoundSamples* s = SharedLibrary().FindSound(name);
    ASSERT_NE(s, nullptr);
    check::SoundLevels l = check::MeasureLevels(s->samples, s->channels, s->sampleRate);
    EXPECT_LE(l.lowShare, 0.30);
    EXPECT_GT(l.lowShare, 0.10) << "the bass and kick are still there";
    EXPECT_LT(l.peak, minusOneDb);
  }
}

// Loop lengths are whole beats, so the bars line up when the loop restarts.
TEST(MusicLoops, LengthIsAWholeNumberOfBars) {
  struct Tempo {
    const char* name;
    int bpm;
  };
  for (Tempo t : {Tempo{"BGMenu", 105}, Tempo{"BGGamePlay", 140}}) {
    const engine::SoundSamples* s = SharedLibrary().FindSound(t.name);
    ASSERT_NE(s, nullptr);
    // Frames in a bar of four beats. At 105 bpm a beat is 2646000 / 105 = 25200 frames and a bar
    // 100800; at 140 bpm they are 18900 and 75600. Both divisions are exact, so the integer maths
    // loses nothing.
    size_t bar = static_cast<size_t>(44100 * 60 / t.bpm) * 4;
    EXPECT_EQ(s->Frames() % bar, 0u) << t.name;
  }
}

}  // namespace
}  // namespace art
