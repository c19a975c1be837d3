// The master mix: the limiter on its own (loud overlaps held under the ceiling, quiet
// sound untouched, the gain coming back after a burst), and the whole mix recorded
// through SDL's disk audio driver with many loud clips at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "audio/disk_recording.hpp"
#include "engine/audio/master_limiter.hpp"

namespace {

using engine::MasterLimiter;

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265f;

// `voices` sines of `level` each (of full scale), stereo, added without any limit.
std::vector<float> Overlap(int voices, float level, double seconds) {
  std::vector<float> mix(static_cast<size_t>(seconds * kRate) * 2, 0);
  for (int v = 0; v < voices; ++v) {
    float hz = 110.0f * static_cast<float>(v + 1) * 1.13f;
    for (size_t f = 0; f < mix.size() / 2; ++f) {
      float s = level * std::sin(2 * kPi * hz * static_cast<float>(f) / kRate + v);
      mix[f * 2] += s;
      mix[f * 2 + 1] += s * (v % 2 ? 0.7f : 1.0f);
    }
  }
  return mix;
}

float PeakOf(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples)
    peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(MasterLimiter, OverlappingLoudSoundsStayUnderTheCeiling) {
  const struct {
    const char* name;
    int voices;
    float level;
  } cases[] = {{"two at full scale", 2, 1},
               {"eight at full scale", 8, 1},
               {"thirty-two at half scale", 32, 0.5f},
               {"five just under full scale", 5, 0.95f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> mix = Overlap(c.voices, c.level, 0.5);
    ASSERT_GT(PeakOf(mix), 1) << "the plain sum clips";
    MasterLimiter limiter(kRate, 2);
    limiter.Process(mix.data(), mix.size());
    EXPECT_LE(PeakOf(mix), limiter.settings().ceiling + 1e-6f);
    EXPECT_GT(PeakOf(mix), limiter.settings().ceiling * 0.9f) << "loud stays loud";
  }
}

TEST(MasterLimiter, QuietSoundPassesUntouchedAndTheGainComesBackAfterABurst) {
  MasterLimiter limiter(kRate, 2);
  std::vector<float> quiet = Overlap(2, 0.3f, 0.2);
  std::vector<float> before = quiet;
  limiter.Process(quiet.data(), quiet.size());
  EXPECT_EQ(quiet, before);
  std::vector<float> burst = Overlap(6, 1, 0.05);
  limiter.Process(burst.data(), burst.size());
  EXPECT_LT(limiter.gain(), 0.3f);
  // Five release times of quiet later the gain is nearly back.
  std::vector<float> after = Overlap(2, 0.3f, 5 * limiter.settings().releaseSeconds);
  limiter.Process(after.data(), after.size());
  EXPECT_GT(limiter.gain(), 0.97f);
  EXPECT_LE(PeakOf(after), 0.6f);
}

TEST(MasterLimiter, SixteenBitMixAtFullScaleComesOutBelowIt) {
  // A mix that already hit the rails: runs of the largest and smallest samples.
  std::vector<int16_t> mix;
  for (int i = 0; i < 4000; ++i) {
    int16_t s = i % 200 < 100 ? int16_t{32767} : int16_t{-32768};
    mix.push_back(s);
    mix.push_back(static_cast<int16_t>(s / 2));
  }
  MasterLimiter limiter(kRate, 2);
  limiter.Process(mix.data(), mix.size());
  int peak = 0;
  for (int16_t s : mix)
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LE(peak, static_cast<int>(limiter.settings().ceiling * 32768) + 1);
  EXPECT_GT(peak, 20000);
}

// Loud clips started together on the real mixer, recorded by SDL's disk driver: the
// recording never touches full scale.
TEST(MasterMix, ManyLoudClipsAtOnceNeverReachFullScaleOnTheDevice) {
  audio_test::DiskRecording recording("mix");
  engine::Audio* audio = recording.audio();
  if (!audio) GTEST_SKIP() << "no disk audio driver";
  engine::SoundSamples loud;
  loud.sampleRate = kRate;
  loud.channels = 1;
  for (int i = 0; i < kRate / 2; ++i)
    loud.samples.push_back(i % 80 < 40 ? int16_t{32767} : int16_t{-32767});  // a full square
  engine::AudioClip clip = audio->AddClip("loud", loud);
  for (int v = 0; v < 8; ++v)
    audio->Play(clip, false, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  std::vector<int16_t> samples = recording.Finish();
  ASSERT_GT(samples.size(), 1000u) << "the device wrote the mix";
  int peak = 0;
  for (int16_t v : samples)
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LT(peak, 32767);
  EXPECT_GT(peak, 16000) << "the clips were heard";
}

}  // namespace
