#pragma once
// A voice's gain on its way in or out, sample by sample on the mixer's thread: a
// raised-cosine ramp from wherever the gain is to the target, so starting, stopping or
// switching a sound never jumps. A ramp that reaches 0 leaves the voice silent.
#include <cstddef>
#include <cstdint>

namespace engine {

class VoiceFade {
 public:
  // Steady at `gain` (1: untouched).
  explicit VoiceFade(float gain = 1) : from_(gain), to_(gain), gain_(gain) {}

  // From the current gain to `target` over `seconds` (0: at once).
  void Begin(float target, float seconds, int sampleRate);
  // In place on interleaved 16-bit frames.
  void Apply(int16_t* samples, size_t count, int channels);

  float gain() const { return gain_; }
  bool fading() const { return frame_ < length_; }
  // Faded out all the way: nothing more will be heard.
  bool silent() const { return !fading() && gain_ <= 0; }

 private:
  float GainAt(size_t frame) const;

  float from_, to_, gain_;
  size_t frame_ = 0, length_ = 0;
};

}  // namespace engine
