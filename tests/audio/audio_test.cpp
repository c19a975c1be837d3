/*
 * Checks clips, voices, pauses and logging of the audio system, with and without a sound device.
 * The AudioTest cases each run twice, silent and on the dummy driver, and must behave alike: they
 * step engine frames to move play time on and read what happened from the trace events the fixture
 * collects. The AudioDevice cases build Audio directly and ask SDL_mixer about its channels; where
 * a change comes only after a fade, they poll in real time. The driver is chosen through the
 * environment, so it has to be set before the device opens.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/runtime/install_systems.hpp"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;

// Samples are interleaved, with the same value in every channel of a frame. Tone(0.5) gives 11025
// samples; Tone(2, 2, 44100) gives 88200 frames, so 176400 samples.
engine::SoundSamples Tone(double seconds, int channels = 1, int rate = 22050) {
  engine::SoundSamples s;
  s.sampleRate = rate;
  s.channels = channels;
  size_t frames = static_cast<size_t>(seconds * rate);
  for (size_t i = 0; i < frames; ++i) {
    auto v = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    for (int c = 0; c < channels; ++c)
      s.samples.push_back(v);
  }
  return s;
}

// The device tests use SDL's dummy driver: real mixing, nothing heard.
void UseDummyDriver() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A run's audio, silent or on SDL's dummy device, with the trace watched.
class AudioTest : public ::testing::TestWithParam<bool> {
 protected:
  // The listener is in place before the systems are installed, so lines logged while the device
  // opens arrive too; logs is cleared at the end so that a test counts only its own. After a skip
  // source is still null, but the test body does not run and TearDown does.
  void SetUp() override {
    UseDummyDriver();
    engine::log::SetStderr(false);
    engine::Trace::SetListener([this](const engine::json::Value& v) {
      std::string ev = v.Find("ev")->AsString();
      if (ev == "sound") sounds.push_back(v.Find("clip")->AsString());
      if (ev == "log") logs.push_back(v.Find("line")->AsString());
    });
    // Not headless: the sound device opens.
    audio = engine::InstallSystems(
                engine, {.headless = !GetParam(), .systems = engine::SystemOptions::kAudio})
                .audio;
    if (GetParam() && !audio->hasDevice()) GTEST_SKIP() << "no dummy audio driver";
    beep = audio->AddClip("beep", Tone(0.5));
    music = audio->AddClip("music", Tone(2, 2, 44100));
    source = &engine.CreateObject("speaker").AddComponent<AudioSource>();
    logs.clear();
  }
  void TearDown() override {
    // The listener writes to sounds and logs, which are destroyed before engine, so it must be
    // gone before the members are torn down.
    engine::Trace::SetListener(nullptr);
    engine::log::SetStderr(true);
  }
  // Simulated time, with no sleeping: 0.4 s is 24 frames. Rounding keeps a product just below a
  // whole number from losing a frame.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(std::lround(s * 60)); ++i)
      engine.RunFrame(1.0 / 60.0);
  }

  engine::Engine engine;
  Audio* audio = nullptr;
  AudioClip beep, music;
  AudioSource* source = nullptr;
  std::vector<std::string> sounds, logs;
};

TEST_P(AudioTest, ClipsAreKnownByNameWithTheirLength) {
  EXPECT_EQ(audio->FindClip("beep"), beep);
  EXPECT_FALSE(audio->FindClip("boop"));
  EXPECT_EQ(audio->ClipName(music), "music");
  EXPECT_NEAR(audio->ClipLength(beep), 0.5, 1e-3);
  EXPECT_NEAR(audio->ClipLength(music), 2, 1e-3);
  // Adding under a known name replaces the sound behind the handle: the length goes from 0.5 to 1
  // while the count stays at 2.
  AudioClip again = audio->AddClip("beep", Tone(1));
  EXPECT_EQ(again, beep) << "the name keeps its clip id";
  EXPECT_NEAR(audio->ClipLength(beep), 1, 1e-3);
  EXPECT_EQ(audio->clipCount(), 2);
}

TEST_P(AudioTest, PlayingFollowsTheClipLengthAndWritesTheTrace) {
  source->clip = beep;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(sounds, std::vector<std::string>{"beep"});
  Seconds(0.4);
  EXPECT_TRUE(source->isPlaying());
  // 0.4 s lies inside the 0.5 s clip and 0.6 s is past its end.
  Seconds(0.2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioTest, PlayStartsAgainFromTheStart) {
  source->clip = beep;
  source->Play();
  Seconds(0.4);
  source->Play();
  // By now 0.8 s have passed since the first Play, longer than the clip, but only 0.4 s since the
  // second, so it plays only if the second one restarted it.
  Seconds(0.4);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_P(AudioTest, ALoopPlaysUntilStopped) {
  source->clip = music;
  source->loop = true;
  source->Play();
  // Two and a half times the length of the 2 s clip.
  Seconds(5);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

// A clip reserved before its sound exists: asked for, it writes the trace event at once
// and plays nothing; once its sound comes under the same name, a loop asked for meanwhile
// starts on the device without a second event.
TEST_P(AudioTest, AReservedClipLoopsOnceItsSoundComes) {
  const AudioClip late = audio->ReserveClip("late");
  ASSERT_TRUE(late);
  EXPECT_EQ(audio->FindClip("late"), late);
  EXPECT_EQ(audio->ReserveClip("late"), late) << "reserved once";
  EXPECT_FALSE(audio->Audible(late));
  source->clip = late;
  source->loop = true;
  source->Play();
  EXPECT_EQ(sounds, std::vector<std::string>{"late"});
  // A reserved clip is no error, so nothing is logged. The message after the check is evaluated
  // only on failure, so front() is not called on an empty vector.
  EXPECT_TRUE(logs.empty()) << logs.front();
  Seconds(0.1);
  // Channel -1 asks for the number of playing channels over the whole mixer.
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(audio->AddClip("late", Tone(1, 2, 44100)), late) << "the sound takes the handle";
  EXPECT_NEAR(audio->ClipLength(late), 1, 1e-3);
  EXPECT_EQ(audio->Audible(late), GetParam());
  Seconds(0.1);
  EXPECT_EQ(Mix_Playing(-1), GetParam() ? 1 : 0);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
}

TEST_P(AudioTest, OneShotsPlayOverTheMainClipAndStopWithIt) {
  source->clip = music;
  source->Play();
  source->PlayOneShot(beep);
  source->PlayOneShot(beep, 0.5f);
  EXPECT_EQ(sounds, (std::vector<std::string>{"music", "beep", "beep"}));
  // Long enough for both the 2 s main clip and the 0.5 s one-shots to end, so the next one-shot is
  // alone on the source.
  Seconds(2.2);
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(beep);
  EXPECT_TRUE(source->isPlaying()) << "a one-shot alone keeps the source playing";
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioTest, DisablingTheSourceStopsIt) {
  source->clip = music;
  source->Play();
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioTest, PlayingNothingIsHarmless) {
  source->Play();
  source->PlayOneShot({});
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(sounds.empty());
  // One line each for Play without a clip and for the null one-shot.
  EXPECT_EQ(logs.size(), 2u);
  audio->Stop({});
  // A voice that was never handed out; stopping it must do nothing, as with the null voice above.
  audio->Stop({99, 12345});
  audio->SetPaused(true);
  audio->SetPaused(false);
}

struct BadSound {
  const char* what;
  engine::SoundSamples sound;
};

TEST_P(AudioTest, BadSoundsGiveANullClipAndALogLine) {
  engine::SoundSamples stereoOdd = Tone(0.1, 2);
  // Leaves 4409 samples, so the last stereo frame lacks its second channel.
  stereoOdd.samples.pop_back();
  engine::SoundSamples noRate = Tone(0.1);
  noRate.sampleRate = 0;
  engine::SoundSamples surround = Tone(0.1);
  surround.channels = 6;
  for (const BadSound& b :
       {BadSound{"empty", engine::SoundSamples{}}, BadSound{"odd stereo", stereoOdd},
        BadSound{"no rate", noRate}, BadSound{"six channels", surround}}) {
    logs.clear();
    EXPECT_FALSE(audio->AddClip(b.what, b.sound)) << b.what;
    EXPECT_EQ(logs.size(), 1u) << b.what;
  }
  // Only beep and music remain: a rejected sound takes up no clip.
  EXPECT_EQ(audio->clipCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(SilentAndDummyDevice, AudioTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Device" : "Silent"; });

TEST(AudioDevice, AStaleVoiceNeverStopsTheSoundThatReusedItsChannel) {
  UseDummyDriver();
  engine::Engine engine;
  engine::log::SetStderr(false);
  Audio audio(engine, true);
  engine::log::SetStderr(true);
  if (!audio.hasDevice()) GTEST_SKIP() << "no dummy audio driver";
  AudioClip tone = audio.AddClip("tone", Tone(3));
  engine::Voice first = audio.Play(tone, false, 1);
  ASSERT_GE(first.channel, 0);
  Mix_HaltChannel(first.channel);  // it finished
  // Channel -1 never equals first.channel, so the loop below plays at least once.
  engine::Voice second{-1, 0};
  // Fill channels until the first one is taken again.
  for (int i = 0; i < Audio::kChannels && second.channel != first.channel; ++i)
    second = audio.Play(tone, false, 1);
  ASSERT_EQ(second.channel, first.channel);
  // Both voices name the same channel, so Stop has to tell them apart by the rest of the handle.
  audio.Stop(first);
  EXPECT_TRUE(Mix_Playing(second.channel));
  audio.Stop(second);
  EXPECT_FALSE(Mix_Playing(second.channel));
}

// Waits, a frame at a time, until `done` holds or a second has passed.
template <class Done>
bool Eventually(Audio& audio, Done done) {
  // The condition is tested before each wait, so one that already holds costs no time. The sleep
  // is real because the mixer runs on its own clock, and ProcessInput gives the audio its turn in
  // between.
  for (int i = 0; i < 100 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    audio.ProcessInput();
  }
  return done();
}

// Pauses nest: the window's focus and a full-screen ad each hold one, and sound comes back
// only when both have let go. A pause fades what plays out and then holds it.
TEST(AudioDevice, SoundPlaysOnlyWhenEveryPauseIsTakenBack) {
  UseDummyDriver();
  engine::Engine engine;
  engine::log::SetStderr(false);
  Audio audio(engine, true);
  engine::log::SetStderr(true);
  if (!audio.hasDevice()) GTEST_SKIP() << "no dummy audio driver";
  engine::Voice voice = audio.Play(audio.AddClip("tone", Tone(3)), true, 1);
  ASSERT_GE(voice.channel, 0);
  struct Step {
    bool pause;
    bool pausedAfter;
  };
  // The pauses held after each step are 1, 2, 1, 0, 0, 1, 0. The fifth step takes back a pause
  // nobody holds; if that counted down to -1, the sixth would only reach 0 and not pause.
  const Step steps[] = {{true, true},   {true, true}, {false, true}, {false, false},
                        {false, false}, {true, true}, {false, false}};
  for (const Step& step : steps) {
    audio.SetPaused(step.pause);
    EXPECT_EQ(audio.paused(), step.pausedAfter);
    EXPECT_TRUE(
        Eventually(audio, [&] { return (Mix_Paused(voice.channel) != 0) == step.pausedAfter; }));
    EXPECT_TRUE(Mix_Playing(voice.channel)) << "a pause never ends the sound";
  }
  // A click started under a pause (the pause panel's buttons) is heard.
  audio.SetPaused(true);
  engine::Voice click = audio.Play(audio.FindClip("tone"), false, 1);
  ASSERT_GE(click.channel, 0);
  // Waiting for the first voice to be held makes sure the pause has taken effect before the click
  // is checked.
  EXPECT_TRUE(Eventually(audio, [&] { return Mix_Paused(voice.channel) != 0; }));
  EXPECT_EQ(Mix_Paused(click.channel), 0);
}

// What the sound drivers print while the device opens (ALSA on a machine without a sound
// card prints a screenful) and the outcome go to the log file, never to stderr.
TEST(AudioDevice, OpeningTheDeviceKeepsStderrQuietAndTellsTheLogFile) {
  const std::string dir = testing::TempDir() + "tilefall_audio_quiet_" + std::to_string(getpid());
  const std::string logFile = dir + ".log", errFile = dir + ".err";
  // No driver is called nonesuch, which forces the failing path; whether alsa opens depends on the
  // machine, so either outcome line is accepted below.
  for (const char* driver : {"alsa", "dummy", "nonesuch"}) {
    SCOPED_TRACE(driver);
    setenv("SDL_AUDIODRIVER", driver, 1);
    ASSERT_TRUE(engine::log::OpenFile(logFile));
    std::fflush(stderr);
    // Drivers may write to descriptor 2 directly, past the log's own switch, so the descriptor
    // itself is pointed at a file and the old one kept for restoring. Flushing first keeps earlier
    // buffered text out of that file.
    int saved = dup(2);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(err, 0);
    dup2(err, 2);
    close(err);
    {
      // The inner scope closes the device while stderr is still redirected, so what is printed on
      // closing is caught too.
      engine::Engine engine;
      Audio audio(engine, true);
    }
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    engine::log::CloseFile();
    std::ifstream errors(errFile), log(logFile);
    std::string printed((std::istreambuf_iterator<char>(errors)), {});
    std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(logged.find("sound on ") != std::string::npos ||
                logged.find("no sound: ") != std::string::npos)
        << logged;
    std::remove(logFile.c_str());
    std::remove(errFile.c_str());
  }
  // Leaves the environment on a working driver instead of the last name tried.
  UseDummyDriver();
}

}  // namespace
