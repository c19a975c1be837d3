#pragma once
// Levels of a recorded sound: the peak, the RMS, the samples at full scale, how the
// energy splits into low, middle and high bands (one-pole crossovers at 250 Hz and
// 2 kHz) and the largest jump where sound cuts to digital silence or starts out of it,
// read from raw signed 16-bit little-endian interleaved samples such as SDL's disk audio
// driver writes.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace check {

struct SoundLevels {
  size_t frames = 0;
  double peak = 0;         // of full scale, 0..1
  double rms = 0;          // of full scale
  size_t fullScale = 0;    // samples at -32768 or 32767
  double lowShare = 0;     // of the energy, below about 250 Hz
  double middleShare = 0;  // 250 Hz to 2 kHz
  double highShare = 0;    // above about 2 kHz
  // Cuts: every edge between sound and a stretch of digital silence (kSilentSeconds or
  // longer, no sample beyond one step of 16 bits), and the largest sample-to-sample
  // jump across one of them, of full scale.
  size_t cuts = 0;
  double cutStep = 0;
};

inline constexpr double kSilentSeconds = 0.01;

// Channels are interleaved; the bands are measured on their average.
SoundLevels MeasureLevels(const std::vector<int16_t>& samples, int channels, int sampleRate);
// Reads every whole sample of the stream.
std::vector<int16_t> ReadRawSamples(std::istream& in);
// Decibels of full scale, -inf written as "-inf".
std::string Decibels(double fraction);

}  // namespace check
