/*
 * Measures interleaved 16-bit samples in one pass: peak, RMS and full-scale count over every
 * channel's samples, and band energies over the channels' average. Two low-pass filters carry
 * their state from frame to frame, so frames must be visited in order.
 */
#include "tools/sound_levels.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace check {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLowEdge = 250, kHighEdge = 2000;

// A one-pole low-pass at `hz`.
struct LowPass {
  double k, y = 0;
  // Moves y by a fixed share of its distance to the input; at 250 Hz and a rate of 44100 that
  // share is about 0.035.
  LowPass(double hz, int rate) : k(1 - std::exp(-2 * kPi * hz / rate)) {}
  double operator()(double x) { return y += k * (x - y); }
};

}  // namespace

SoundLevels MeasureLevels(const std::vector<int16_t>& samples, int channels, int sampleRate) {
  SoundLevels out;
  if (channels < 1 || sampleRate <= 0) return out;
  out.frames = samples.size() / static_cast<size_t>(channels);
  if (out.frames == 0) return out;
  double sum = 0, low = 0, middle = 0, high = 0;
  LowPass belowLow(kLowEdge, sampleRate), belowHigh(kHighEdge, sampleRate);
  for (size_t f = 0; f < out.frames; ++f) {
    double mono = 0;
    for (int c = 0; c < channels; ++c) {
      int16_t s = samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      // Dividing by 32768 makes -32768 exactly full scale, while 32767 falls just short of 1.
      double x = s / 32768.0;
      out.peak = std::max(out.peak, std::abs(x));
      out.fullScale += s == 32767 || s == -32768;
      sum += x * x;
      mono += x / channels;
    }
    // The differences between the filters form the bands: l is low, lm - l middle, and mono - lm
    // high.
    double l = belowLow(mono), lm = belowHigh(mono);
    low += l * l;
    middle += (lm - l) * (lm - l);
    high += (mono - lm) * (mono - lm);
  }
  // Samples of an incomplete last frame were never summed, so the divisor leaves them out.
  out.rms = std::sqrt(sum / static_cast<double>(samples.size() - samples.size() % channels));
  double bands = low + middle + high;
  if (bands > 0) {
    out.lowShare = low / bands;
    out.middleShare = middle / bands;
    out.highShare = high / bands;
  }
  return out;
}

std::vector<int16_t> ReadRawSamples(std::istream& in) {
  std::vector<int16_t> samples;
  unsigned char pair[2];
  while (in.read(reinterpret_cast<char*>(pair), 2)) {
    // The low byte comes first: FF 7F gives 32767.
    samples.push_back(static_cast<int16_t>(pair[0] | pair[1] << 8));
  }
  return samples;
}

std::string Decibels(double fraction) {
  if (fraction <= 0) return "-inf";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", 20 * std::log10(fraction));
  return text;
}

}  // namespace check
