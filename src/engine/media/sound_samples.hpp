#pragma once
// A sound as 16-bit PCM samples, before the mixer takes it.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kSampleRate = 44100;

struct SoundSamples {
  int sampleRate = kSampleRate;
  int channels = 1;  // 1 or 2; stereo samples interleave left, right
  std::vector<int16_t> samples;
  bool loops = false;  // loops end where they begin: play them back to back

  size_t Frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
  double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }
};

struct NamedSound {
  std::string name;
  SoundSamples sound;
};

}  // namespace engine
