// tilefall-levels' measures on made-up recordings: peaks, RMS, full-scale samples and
// the band a tone lands in.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "tools/sound_levels.hpp"

namespace {

constexpr int kRate = 44100;

// Interleaved 16-bit samples, the same value in each channel; level is the peak as a share of full
// scale.
std::vector<int16_t> Sine(double hz, double level, double seconds, int channels = 2) {
  std::vector<int16_t> out;
  for (int f = 0; f < static_cast<int>(seconds * kRate); ++f) {
    auto s = static_cast<int16_t>(std::lround(level * 32767 * std::sin(2 * M_PI * hz * f / kRate)));
    for (int c = 0; c < channels; ++c)
      out.push_back(s);
  }
  return out;
}

TEST(SoundLevels, PeakRmsAndTheBandOfATone) {
  // A sine's RMS is its peak divided by the square root of 2: 0.5 gives 0.354.
  const struct {
    double hz, level;
    double peak, rms;
    int band;  // 0 low, 1 middle, 2 high
  } cases[] = {{80, 0.5, 0.5, 0.354, 0}, {800, 1, 1, 0.707, 1}, {6000, 0.25, 0.25, 0.177, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hz);
    check::SoundLevels l = check::MeasureLevels(Sine(c.hz, c.level, 1), 2, kRate);
    // A frame spans both channels: 88,200 samples make 44,100 frames.
    EXPECT_EQ(l.frames, static_cast<size_t>(kRate));
    EXPECT_NEAR(l.peak, c.peak, 2e-3);
    EXPECT_NEAR(l.rms, c.rms, 2e-3);
    const double shares[] = {l.lowShare, l.middleShare, l.highShare};
    EXPECT_GT(shares[c.band], 0.5);
    EXPECT_NEAR(l.lowShare + l.middleShare + l.highShare, 1, 1e-9);
  }
}

TEST(SoundLevels, CountsFullScaleSamplesAndReadsLittleEndianPairs) {
  // Low byte first: ff 7f is 32767, 00 80 is -32768 and 01 00 is 1; the lone 07 makes no sample.
  std::string bytes = {'\xff', '\x7f', '\x00', '\x80', '\x01', '\x00', '\x07'};  // odd byte left
  std::istringstream in(bytes);
  std::vector<int16_t> samples = check::ReadRawSamples(in);
  ASSERT_EQ(samples, (std::vector<int16_t>{32767, -32768, 1}));
  check::SoundLevels l = check::MeasureLevels(samples, 1, kRate);
  // Both ends of the range count as full scale.
  EXPECT_EQ(l.fullScale, 2u);
  EXPECT_EQ(check::Decibels(1), "0.0");
  // The logarithm of 0 has no finite value, so silence gets a text of its own.
  EXPECT_EQ(check::Decibels(0), "-inf");
  EXPECT_EQ(check::MeasureLevels({}, 2, kRate).frames, 0u);
}

}  // namespace
