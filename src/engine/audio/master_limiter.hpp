#pragma once
// The last stage of the mix before the device: a peak limiter that keeps every sample
// under its ceiling. A frame louder than the ceiling is turned down at once (no sample
// gets through above it); the gain then recovers over the release time. Channels of a
// frame share one gain, so the stereo image stays put.
#include <cstddef>
#include <cstdint>

namespace engine {

class MasterLimiter {
 public:
  struct Settings {
    float ceiling = 0.89f;  // of full scale: about -1 dB
    float releaseSeconds = 0.12f;
  };

  MasterLimiter(int sampleRate, int channels, Settings settings);
  MasterLimiter(int sampleRate, int channels) : MasterLimiter(sampleRate, channels, Settings{}) {}

  // In place on interleaved frames; full scale is 1 for floats and 32768 for 16 bits.
  void Process(float* samples, size_t count);
  void Process(int16_t* samples, size_t count);

  // The gain applied to the last frame, 1 when nothing is turned down.
  float gain() const { return gain_; }
  const Settings& settings() const { return settings_; }

 private:
  // The gain for a frame whose loudest sample is `peak` of full scale.
  float GainFor(float peak);

  Settings settings_;
  int channels_;
  float release_;  // fraction of the way back to 1 per frame
  float gain_ = 1;
};

}  // namespace engine
