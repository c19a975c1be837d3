#pragma once
// A player of clips on an object: the main clip (from the start, optionally looping)
// and one-shots on top of it. is-playing follows the clip lengths on the game's
// unscaled clock, so it reads the same with and without a sound device.
#include <optional>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClip clip;
  bool loop = false;
  float volume = 1;  // 0..1; changes apply to what is playing
  bool playOnAwake = false;
  // Seconds the main clip takes to rise when it starts, and everything the source plays
  // to die away when it is replaced or stopped; 0 cuts at once.
  float fadeSeconds = 0;

  // Plays `clip` from its start, replacing what the main clip was playing.
  void Play();
  // Plays another clip once over whatever is playing, at volume times volumeScale.
  void PlayOneShot(AudioClip shot, float volumeScale = 1);
  // Stops the main clip and every one-shot.
  void Stop();
  // The main clip or a one-shot is still sounding.
  bool isPlaying() const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Playing {
    Voice voice;
    double end;  // unscaled time when it ends; infinity while looping
    float scale = 1;
  };
  double Now() const;
  Audio* audio_ = nullptr;
  std::optional<Playing> main_;
  std::vector<Playing> shots_;
  float appliedVolume_ = 1;
};

}  // namespace engine
