#pragma once
// Sound output through SDL2_mixer: clips registered by name from the generated sounds,
// mixed on a pool of channels. Without a device (headless runs, machines without sound)
// everything works the same and nothing is heard. Every clip start writes the trace
// event "sound" {"clip": name}. The mix has headroom and a limiter: overlapping sounds
// never reach full scale.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.hpp"
#include "engine/media/sound_samples.hpp"

namespace engine {

class Engine;

struct AudioClip {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const AudioClip& o) const { return id == o.id; }
};

// One sound started on the mixer; it can be stopped until its channel is reused.
struct Voice {
  int channel = -1;
  uint64_t serial = 0;
};

class Audio : public EngineSystem {
 public:
  // openDevice false: silent from the start. A device that fails to open leaves it
  // silent too, with a log line.
  Audio(Engine& engine, bool openDevice);
  ~Audio() override;
  static Audio* Of(const Engine& engine);

  // Bad data (no samples, a channel count other than 1 or 2, no rate) gives a null clip
  // and a log line. A name registered again replaces the old clip.
  AudioClip AddClip(std::string_view name, const SoundSamples& sound);
  // Every sound of the list under its own name.
  void AddClips(const std::vector<NamedSound>& sounds);
  // A clip whose sound comes later (AddClip under the same name gives it, keeping the
  // handle): until then it plays nothing, though Play still writes the trace event.
  AudioClip ReserveClip(std::string_view name);
  // True once the clip has a sound the device can play.
  bool Audible(AudioClip clip) const;
  AudioClip FindClip(std::string_view name) const;
  std::string ClipName(AudioClip clip) const;
  double ClipLength(AudioClip clip) const;  // seconds, 0 for a null clip
  int clipCount() const;
  bool hasDevice() const;
  Engine& engine() const { return engine_; }

  // Starts a clip on a free channel at volume 0..1; loops until stopped when `loop`.
  // With `fadeInSeconds` it rises from silence over that time. Writes the trace event.
  // The voice is empty when silent or out of channels.
  Voice Play(AudioClip clip, bool loop, float volume, float fadeInSeconds = 0);
  // Play without the trace event: a sound asked for earlier (and traced then) whose clip
  // has only now become audible.
  Voice Resume(AudioClip clip, bool loop, float volume, float fadeInSeconds = 0);
  // Cuts the voice at once, or fades it out over `fadeOutSeconds` and then frees its
  // channel. Fades run in the mixer's own time and touch nothing in the game.
  void Stop(Voice voice, float fadeOutSeconds = 0);
  void SetVolume(Voice voice, float volume);
  // Someone pauses every sound, or takes their pause back (the app in the background, a
  // full-screen ad, the pause panel): sound plays while nobody holds a pause. What sounds
  // fades out over kPauseFadeSeconds and waits where it was; it fades back in when the
  // last pause goes. A sound started during a pause (a button's click) is heard.
  void SetPaused(bool paused);
  bool paused() const { return pauses_ > 0; }
  // Every frame, frozen or not: voices that have faded out end, or wait out a pause.
  void ProcessInput() override;

  static constexpr int kChannels = 32;
  // Every voice's volume is scaled by this before the mix (headroom); the finished mix
  // then passes a limiter that keeps it under full scale.
  static constexpr float kMasterGain = 0.6f;
  static constexpr float kPauseFadeSeconds = 0.2f;

 private:
  struct Impl;
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  int pauses_ = 0;
};

}  // namespace engine
