/*
 * Scales interleaved audio in place to hold frame peaks at the ceiling. Both Process overloads
 * find the loudest sample of a frame, get a gain from GainFor and apply it to the whole frame. The
 * gain carries over between frames and calls, so blocks must arrive in playing order.
 */
#include "engine/audio/master_limiter.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

MasterLimiter::MasterLimiter(int sampleRate, int channels, Settings settings)
    : settings_(settings), channels_(std::max(channels, 1)) {
  settings_.ceiling = std::clamp(settings_.ceiling, 0.01f, 1.0f);
  float frames =
      std::max(settings_.releaseSeconds, 1e-4f) * static_cast<float>(std::max(sampleRate, 1));
  // Exponential recovery: 0.12 s at 44100 Hz is 5292 frames, so about 1/5292 of the remaining gap
  // closes per frame, and 63% of it over the release time.
  release_ = 1 - std::exp(-1 / frames);
}

float MasterLimiter::GainFor(float peak) {
  // With a ceiling of 0.89, a peak of 1.78 wants a gain of 0.5.
  float wanted = peak > settings_.ceiling ? settings_.ceiling / peak : 1;
  // Down at once, back up slowly, never above what this frame allows.
  gain_ = wanted < gain_ ? wanted : std::min(wanted, gain_ + (1 - gain_) * release_);
  return gain_;
}

void MasterLimiter::Process(float* samples, size_t count) {
  const size_t step = static_cast<size_t>(channels_);
  // Samples left over after the last whole frame stay unchanged.
  for (size_t f = 0; f + step <= count; f += step) {
    float peak = 0;
    for (size_t c = 0; c < step; ++c)
      peak = std::max(peak, std::abs(samples[f + c]));
    float g = GainFor(peak);
    for (size_t c = 0; c < step; ++c)
      samples[f + c] *= g;
  }
}

void MasterLimiter::Process(int16_t* samples, size_t count) {
  constexpr float kFullScale = 32768;
  const size_t step = static_cast<size_t>(channels_);
  for (size_t f = 0; f + step <= count; f += step) {
    float peak = 0;
    for (size_t c = 0; c < step; ++c)
      peak = std::max(peak, std::abs(static_cast<float>(samples[f + c])) / kFullScale);
    float g = GainFor(peak);
    if (g >= 1) continue;
    for (size_t c = 0; c < step; ++c)
      samples[f + c] = static_cast<int16_t>(std::lround(static_cast<float>(samples[f + c]) * g));
  }
}

}  // namespace engine
