/*
 * Turns raw sample bytes into loudness figures. MeasureLevels walks the decoded samples once for
 * peak, RMS and band energy, then passes its result to MeasureCuts, which relies on the frame
 * count already set there and walks the frames again for silence. The filters live inside one
 * call, so measurements share no state.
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
  // k is the share of the gap to the input that y closes at each sample: about 0.035 for 250 Hz at
  // a rate of 44100.
  double k, y = 0;
  LowPass(double hz, int rate) : k(1 - std::exp(-2 * kPi * hz / rate)) {}
  double operator()(double x) { return y += k * (x - y); }
};

// Whether every channel of frame f is within one step of zero.
bool Silent(const std::vector<int16_t>& samples, int channels, size_t f) {
  for (int c = 0; c < channels; ++c) {
    if (std::abs(samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)]) > 1) {
      return false;
    }
  }
  return true;
}

// The largest jump of any channel between frames a and b, of full scale.
double Jump(const std::vector<int16_t>& samples, int channels, size_t a, size_t b) {
  int largest = 0;
  for (int c = 0; c < channels; ++c) {
    size_t ch = static_cast<size_t>(c), n = static_cast<size_t>(channels);
    // Both samples widen to int before the subtraction, so 32767 against -32768 gives 65535
    // without overflow; the returned jump can come close to 2, about +6 dBFS.
    largest = std::max(largest, std::abs(samples[a * n + ch] - samples[b * n + ch]));
  }
  return largest / 32768.0;
}

// Walks the runs of silence; a long enough run has a cut at each edge that borders sound.
void MeasureCuts(const std::vector<int16_t>& samples, int channels, int sampleRate,
                 SoundLevels& out) {
  const auto shortest = static_cast<size_t>(kSilentSeconds * sampleRate);
  size_t f = 0;
  while (f < out.frames) {
    if (!Silent(samples, channels, f)) {
      ++f;
      continue;
    }
    size_t end = f;
    while (end < out.frames && Silent(samples, channels, end))
      ++end;
    if (end - f >= std::max<size_t>(shortest, 1)) {
      // Silence that opens or closes the recording has no sound on that side, so only its inner
      // edge counts; a run in the middle counts twice.
      if (f > 0) {
        ++out.cuts;
        out.cutStep = std::max(out.cutStep, Jump(samples, channels, f - 1, f));
      }
      if (end < out.frames) {
        ++out.cuts;
        out.cutStep = std::max(out.cutStep, Jump(samples, channels, end - 1, end));
      }
    }
    f = end;
  }
}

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
      double x = s / 32768.0;
      out.peak = std::max(out.peak, std::abs(x));
      out.fullScale += s == 32767 || s == -32768;
      sum += x * x;
      mono += x / channels;
    }
    double l = belowLow(mono), lm = belowHigh(mono);
    // The parts l, lm - l and mono - lm add up to mono, but their squares need not add up to its
    // square, so the shares are taken of the squares' own sum.
    low += l * l;
    middle += (lm - l) * (lm - l);
    high += (mono - lm) * (mono - lm);
  }
  // Leaves out a partial last frame, which the loop does not read: 7 stereo samples count as 6.
  out.rms = std::sqrt(sum / static_cast<double>(samples.size() - samples.size() % channels));
  double bands = low + middle + high;
  if (bands > 0) {
    out.lowShare = low / bands;
    out.middleShare = middle / bands;
    out.highShare = high / bands;
  }
  MeasureCuts(samples, channels, sampleRate, out);
  return out;
}

std::vector<int16_t> ReadRawSamples(std::istream& in) {
  std::vector<int16_t> samples;
  unsigned char pair[2];
  while (in.read(reinterpret_cast<char*>(pair), 2)) {
    // Low byte first: FF 7F gives 32767, 00 80 gives -32768. An odd last byte fails the read and
    // is dropped.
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
