/*
 * Begin sets up a half-cosine gain ramp counted in frames, and Apply carries it on across
 * successive buffers, scaling a frame's channels alike.
 */
#include "engine/audio/voice_fade.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void VoiceFade::Begin(float target, float seconds, int sampleRate) {
  from_ = gain_;
  to_ = std::clamp(target, 0.0f, 1.0f);
  frame_ = 0;
  length_ =
      static_cast<size_t>(std::max(seconds, 0.0f) * static_cast<float>(std::max(sampleRate, 0)));
  if (length_ == 0) gain_ = to_;
}

float VoiceFade::GainAt(size_t frame) const {
  constexpr double kPi = 3.14159265358979323846;
  // Needs a nonzero length_, which fading() guarantees in Apply.
  double x = static_cast<double>(frame) / static_cast<double>(length_);
  return static_cast<float>(from_ + (to_ - from_) * (0.5 - 0.5 * std::cos(kPi * x)));
}

void VoiceFade::Apply(int16_t* samples, size_t count, int channels) {
  if (!fading() && gain_ >= 1) return;
  const size_t step = static_cast<size_t>(std::max(channels, 1));
  for (size_t f = 0; f + step <= count; f += step) {
    // Counting first lets the last frame reach x = 1: over 4 frames from 0 to 1, about 0.15, 0.5,
    // 0.85, 1.
    if (fading()) gain_ = GainAt(++frame_);
    if (gain_ >= 1) continue;
    for (size_t c = 0; c < step; ++c)
      samples[f + c] =
          static_cast<int16_t>(std::lround(static_cast<float>(samples[f + c]) * gain_));
  }
}

}  // namespace engine
