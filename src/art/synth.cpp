/*
 * Supplies the building blocks of synthesized sound: pitch, envelope, panning, waveforms, and a
 * sample buffer with a high-pass filter. HighPass changes the buffer in place, while ToSound only
 * reads it and returns limited, normalised 16-bit samples.
 */
#include "art/synth.hpp"

#include <algorithm>
#include <cmath>

namespace art::synth {

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880; fractions give pitches in between.
float MidiToHz(float note) {
  return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

float Envelope::At(float t, float held) const {
  if (t < 0) return 0;
  float level;
  // With an attack or decay of 0 its branch is never entered, so neither division can be by zero.
  if (t < attack) {
    level = t / attack;
  } else if (t < attack + decay) {
    level = 1 - (1 - sustain) * (t - attack) / decay;
  } else {
    level = sustain;
  }
  if (t > held) {
    // Release from wherever the note was when let go.
    float atRelease = At(std::min(held, t), held + 1);
    float r = (t - held) / release;
    return r >= 1 ? 0 : atRelease * (1 - r) * (1 - r);
  }
  return level;
}

Buffer::Buffer(size_t frames, int channels, bool wrap)
    : frames_(frames), channels_(channels), wrap_(wrap), data_(frames * channels, 0.0f) {}

Pan Pan::At(float position) {
  // Maps -1..1 to a quarter turn, so the squared gains always sum to 2: both are 1 in the centre,
  // and 1.414 and 0 at an end.
  float angle = (std::clamp(position, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;
  return {std::cos(angle) * 1.41421356f, std::sin(angle) * 1.41421356f};
}

namespace {

// A second-order Butterworth high-pass (the cookbook biquad, Q = 1/sqrt 2).
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  Biquad(double hz, int rate) {
    double w = 2 * 3.14159265358979323846 * hz / rate, alpha = std::sin(w) / std::sqrt(2.0);
    double a0 = 1 + alpha, c = std::cos(w);
    b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0;
    a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  }
  double operator()(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values must shift first, or both delays would hold the newest sample.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

}  // namespace

void Buffer::HighPass(float hz, int sampleRate) {
  for (int c = 0; c < channels_; ++c) {
    // Each channel needs a fresh filter, since the history belongs to one signal.
    Biquad filter(hz, sampleRate);
    // The filter forgets within milliseconds: a quarter second of the loop's end sets it
    // as if the loop had been playing for ever.
    if (wrap_) {
      size_t warm = std::min(frames_, static_cast<size_t>(sampleRate / 4));
      // These outputs are dropped; only the history counts. It has to run before the loop below
      // overwrites the tail with filtered samples.
      for (size_t f = frames_ - warm; f < frames_; ++f)
        filter(At(f, c));
    }
    for (size_t f = 0; f < frames_; ++f)
      At(f, c) = static_cast<float>(filter(At(f, c)));
  }
}

const float* SineTable() {
  static const std::vector<float> table = [] {
    // The extra entry closes the turn, so entry i + 1 exists for every i below kSineTableSize.
    std::vector<float> v(kSineTableSize + 1);
    for (int i = 0; i <= kSineTableSize; ++i) {
      v[static_cast<size_t>(i)] =
          static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSineTableSize));
    }
    return v;
  }();
  return table.data();
}

engine::SoundSamples Buffer::ToSound(float peak, bool loops) const {
  std::vector<float> limited(data_.size());
  // The tiny floor keeps a silent buffer from dividing by zero below.
  float loudest = 1e-9f;
  for (size_t i = 0; i < data_.size(); ++i) {
    limited[i] = std::tanh(data_[i]);
    loudest = std::max(loudest, std::abs(limited[i]));
  }
  engine::SoundSamples sound;
  sound.channels = channels_;
  sound.loops = loops;
  sound.samples.resize(data_.size());
  // Measured after tanh, so the loudest sample lands on the peak: 0.5 gives about 16384.
  float scale = peak * 32767.0f / loudest;
  for (size_t i = 0; i < limited.size(); ++i) {
    sound.samples[i] =
        static_cast<int16_t>(std::lround(std::clamp(limited[i] * scale, -32767.0f, 32767.0f)));
  }
  return sound;
}

// Sums odd harmonics at 1/n, the series of a square wave. Its plateau tends to pi/4, so the factor
// 1.1 brings it to about 0.86.
float SoftSquare(float phase, int harmonics) {
  float sum = 0;
  for (int k = 0; k < harmonics; ++k) {
    float n = static_cast<float>(2 * k + 1);
    sum += Sin(phase * n) / n;
  }
  return sum * 1.1f;
}

float Triangle(float phase) {
  float t = phase / kTwoPi;
  // Taking off the floor wraps negative phases too. The wave starts at -1, reaches 1 at half a
  // turn and falls back.
  t -= std::floor(t);
  return t < 0.5f ? 4 * t - 1 : 3 - 4 * t;
}

}  // namespace art::synth
