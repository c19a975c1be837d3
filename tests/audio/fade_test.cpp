// Fades between pieces of music: the ramp on its own (no jump anywhere, the length it is
// given, a fade turned round halfway carrying on from where it was), and a switch and a
// stop on the real mixer, recorded through SDL's disk audio driver.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "audio/disk_recording.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/voice_fade.hpp"

namespace {

using engine::VoiceFade;

constexpr int kRate = 44100;
constexpr double kMinus40Db = 0.01;  // of full scale
constexpr double kPi = 3.14159265358979323846;

// The largest sample-to-sample jump of any channel, of full scale.
double LargestStep(const std::vector<int16_t>& samples, int channels) {
  int largest = 0;
  for (size_t i = static_cast<size_t>(channels); i < samples.size(); ++i)
    largest = std::max(largest, std::abs(samples[i] - samples[i - static_cast<size_t>(channels)]));
  return largest / 32768.0;
}

// Full scale held still: every change in it is the fade's own doing.
std::vector<int16_t> Held(double seconds) {
  return std::vector<int16_t>(static_cast<size_t>(seconds * kRate) * 2, 32767);
}

// Seconds until the output first reaches `value`.
double SecondsUntil(const std::vector<int16_t>& samples, int16_t value) {
  for (size_t f = 0; f < samples.size() / 2; ++f)
    if (samples[f * 2] == value) return static_cast<double>(f) / kRate;
  return -1;
}

TEST(VoiceFade, RampsWithoutAJumpOverItsLength) {
  const struct {
    const char* name;
    float from, to, seconds;
  } cases[] = {{"out", 1, 0, 0.3f},
               {"in", 0, 1, 0.3f},
               {"out, short", 1, 0, 0.2f},
               {"in, long", 0, 1, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VoiceFade fade(c.from);
    fade.Begin(c.to, c.seconds, kRate);
    std::vector<int16_t> mix = Held(1);
    mix.insert(mix.begin(),
               {static_cast<int16_t>(32767 * c.from), static_cast<int16_t>(32767 * c.from)});
    fade.Apply(mix.data() + 2, mix.size() - 2, 2);
    EXPECT_LT(LargestStep(mix, 2), kMinus40Db / 10);
    const auto target = static_cast<int16_t>(32767 * c.to);
    EXPECT_NEAR(SecondsUntil(mix, target), c.seconds, 0.01 * c.seconds);
    EXPECT_EQ(mix.back(), target);
    EXPECT_EQ(fade.silent(), c.to == 0);
    EXPECT_FALSE(fade.fading());
  }
}

TEST(VoiceFade, TurnedRoundHalfwayItCarriesOnFromWhereItWas) {
  VoiceFade fade(0);
  fade.Begin(1, 0.3f, kRate);
  std::vector<int16_t> mix = Held(1);
  const size_t half = static_cast<size_t>(0.15 * kRate) * 2;
  fade.Apply(mix.data(), half, 2);
  EXPECT_NEAR(fade.gain(), 0.5, 0.01);
  fade.Begin(0, 0.3f, kRate);  // stopped while it was still coming in
  fade.Apply(mix.data() + half, mix.size() - half, 2);
  EXPECT_LT(LargestStep(mix, 2), kMinus40Db / 10);
  EXPECT_TRUE(fade.silent());
  EXPECT_EQ(mix.back(), 0);
}

TEST(VoiceFade, NoLengthCutsAtOnceAndASteadyGainLeavesSoundAlone) {
  std::vector<int16_t> mix = Held(0.01);
  VoiceFade steady;
  steady.Apply(mix.data(), mix.size(), 2);
  EXPECT_EQ(mix, Held(0.01));
  VoiceFade cut;
  cut.Begin(0, 0, kRate);
  cut.Apply(mix.data(), mix.size(), 2);
  EXPECT_TRUE(cut.silent());
  EXPECT_EQ(std::count(mix.begin(), mix.end(), 0), static_cast<long>(mix.size()));
}

// A low loud sine loop, which moves little from one sample to the next: any larger jump
// in the recording is a cut.
engine::SoundSamples LowLoop(double hz) {
  engine::SoundSamples s;
  s.sampleRate = kRate;
  s.channels = 2;
  s.loops = true;
  const int frames = kRate;  // whole cycles for the frequencies used here
  for (int f = 0; f < frames; ++f) {
    auto v = static_cast<int16_t>(std::lround(30000 * std::sin(2 * kPi * hz * f / kRate)));
    s.samples.insert(s.samples.end(), {v, v});
  }
  return s;
}

// Music starts, switches to another piece, pauses, resumes and stops on a source that
// fades, on the real mixer: the recording rises out of silence and falls back into it
// without a jump, the switch leaves no jump either, and the faded voices give their
// channels back.
TEST(MusicFade, SwitchAndStopOnTheDeviceNeverJump) {
  audio_test::DiskRecording recording("fade");
  engine::Audio* audio = recording.audio();
  if (!audio) GTEST_SKIP() << "no disk audio driver";
  engine::Engine& engine = recording.engine();
  auto& music = engine.CreateObject("music").AddComponent<engine::AudioSource>();
  music.loop = true;
  music.fadeSeconds = 0.3f;
  auto play = [&](const char* name, double hz) {
    music.clip = audio->AddClip(name, LowLoop(hz));
    music.Play();
  };
  auto wait = [&](double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      engine.RunFrame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  wait(0.1);
  play("menu", 40);
  wait(0.5);
  play("game", 60);
  wait(0.5);
  audio->SetPaused(true);  // the pause panel, or the app in the background
  wait(0.5);
  audio->SetPaused(false);
  wait(0.4);
  music.Stop();
  wait(0.6);
  EXPECT_EQ(Mix_Playing(-1), 0) << "voices that faded out free their channels";
  std::vector<int16_t> samples = recording.Finish();
  ASSERT_GT(samples.size(), static_cast<size_t>(kRate)) << "the device wrote the mix";
  check::SoundLevels l = check::MeasureLevels(samples, 2, kRate);
  EXPECT_GT(l.peak, 0.3) << "the music was heard";
  EXPECT_GE(l.cuts, 4u) << "out of silence at the start and after the pause, into it at the "
                           "pause and the stop";
  EXPECT_LT(l.cutStep, kMinus40Db);
  // The loops' own largest step, at the master gain, is about 0.005 of full scale.
  EXPECT_LT(LargestStep(samples, 2), 0.005 + kMinus40Db);
}

}  // namespace
