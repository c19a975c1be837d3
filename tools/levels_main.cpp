// tilefall-levels: peak, RMS, full-scale samples, band shares and cuts of a raw recording.
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=match.raw build/src/app/tilefall ...
//   tilefall-levels match.raw [--channels 2] [--rate 44100] [--skip S]
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "tools/sound_levels.hpp"

// Exits with 1 when the recording cannot be opened; a bad option or --help leaves earlier, through
// CLI11_PARSE, with the code the library picks. An empty recording still gets its report, with
// zeros and -inf.
int main(int argc, char** argv) {
  CLI::App cli{"Levels of a raw signed 16-bit recording"};
  std::string file;
  int channels = 2, rate = 44100;
  double skip = 0;
  cli.add_option("file", file, "the recording")->required();
  cli.add_option("--channels", channels, "interleaved channels")->check(CLI::Range(1, 8));
  cli.add_option("--rate", rate, "frames per second")->check(CLI::Range(1, 384000));
  cli.add_option("--skip", skip, "seconds left out at the start")->check(CLI::NonNegativeNumber);
  CLI11_PARSE(cli, argc, argv);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << file << ": cannot read\n";
    return 1;
  }
  std::vector<int16_t> samples = check::ReadRawSamples(in);
  // Cutting to whole frames before multiplying by the channels keeps the first sample left on
  // channel 0: --skip 0.5 at 44100 Hz in stereo drops 22050 frames, so 44100 samples.
  size_t drop = static_cast<size_t>(skip * rate) * static_cast<size_t>(channels);
  // Capped at the size, since erase needs an end inside the vector: a drop of 44100 from 1000
  // samples takes all 1000 and leaves zero frames to measure.
  samples.erase(samples.begin(),
                samples.begin() + static_cast<long>(std::min(drop, samples.size())));
  check::SoundLevels l = check::MeasureLevels(samples, channels, rate);
  std::printf("seconds     %.1f\n", static_cast<double>(l.frames) / rate);
  std::printf("peak        %s dBFS\n", check::Decibels(l.peak).c_str());
  std::printf("rms         %s dBFS\n", check::Decibels(l.rms).c_str());
  std::printf("full scale  %zu samples\n", l.fullScale);
  std::printf("bands       below 250 Hz %.0f%%  to 2 kHz %.0f%%  above %.0f%%\n", l.lowShare * 100,
              l.middleShare * 100, l.highShare * 100);
  std::printf("cuts        %zu, largest step %s dBFS\n", l.cuts,
              check::Decibels(l.cutStep).c_str());
  return 0;
}
