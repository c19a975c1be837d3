#pragma once
// Building blocks for the sounds: oscillators, envelopes and a float mix buffer that can
// wrap around its end (for seamless loops).
#include <cstdint>
#include <vector>

#include "art/noise.hpp"
#include "engine/media/sound_samples.hpp"

namespace art::synth {

inline constexpr float kTwoPi = 6.28318530717958647692f;

float MidiToHz(float note);

// Attack/decay/sustain/release amplitude; `held` is how long the note is held.
struct Envelope {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.08f;
  float At(float t, float held) const;
  float Length(float held) const { return held + release; }
};

// Left and right gains of a constant-power pan position in [-1, 1].
struct Pan {
  float left = 1, right = 1;
  static Pan At(float position);
};

// Float samples, mono or interleaved stereo.
class Buffer {
 public:
  Buffer(size_t frames, int channels, bool wrap);
  size_t Frames() const { return frames_; }
  int Channels() const { return channels_; }
  // Adds a mono sample at frame i with a pan in [-1, 1]; frames past the end wrap to the
  // start when the buffer wraps and are dropped otherwise.
  void Add(size_t frame, float value, Pan pan = {}) {
    if (frame >= frames_) {
      if (!wrap_) return;
      frame %= frames_;
    }
    if (channels_ == 1) {
      data_[frame] += value;
    } else {
      data_[frame * 2] += value * pan.left;
      data_[frame * 2 + 1] += value * pan.right;
    }
  }
  float& At(size_t frame, int channel) { return data_[frame * channels_ + channel]; }
  // Adds another buffer of the same shape sample by sample.
  void Add(const Buffer& other) {
    for (size_t i = 0; i < data_.size() && i < other.data_.size(); ++i)
      data_[i] += other.data_[i];
  }
  // A two-pole high-pass at `hz` over every channel, in place. A wrapping buffer is
  // filtered as the loop it is: the filter runs in from the loop's end, so the start
  // joins the end without a seam.
  void HighPass(float hz, int sampleRate);
  // Soft limit, then scale so the loudest sample reaches `peak` (0..1).
  engine::SoundSamples ToSound(float peak, bool loops) const;

 private:
  size_t frames_;
  int channels_;
  bool wrap_;
  std::vector<float> data_;
};

inline constexpr int kSineTableSize = 4096;
// kSineTableSize + 1 values of one sine cycle.
const float* SineTable();

// Table sine of a phase in radians (non-negative); accurate to about 1e-5.
inline float Sin(float phase) {
  static const float* table = SineTable();
  float t = phase * (kSineTableSize / kTwoPi);
  int whole = static_cast<int>(t);
  float frac = t - static_cast<float>(whole);
  int i = whole & (kSineTableSize - 1);
  return table[i] + (table[i + 1] - table[i]) * frac;
}
// Additive square-ish wave (odd harmonics), gentler than a raw square.
float SoftSquare(float phase, int harmonics = 5);
float Triangle(float phase);

}  // namespace art::synth
