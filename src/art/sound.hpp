#pragma once
// Synthesized sound effects and music loops as 16-bit PCM.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace art {

inline constexpr int kSampleRate = 44100;

struct Sound {
  int sampleRate = kSampleRate;
  int channels = 1;  // 1 or 2; stereo samples interleave left, right
  std::vector<int16_t> samples;
  bool loops = false;  // loops end where they begin: play them back to back

  size_t Frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
  double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }
};

struct NamedSound {
  std::string name;
  Sound sound;
};

// Effects: "sfxCountDown3", "sfxCountDown2", "sfxCoundDown1" (the countdown's three
// beeps, shown numbers 3, 2, 1), "sfxImpact1".."sfxImpact5", "sfxWin", "sfxLose",
// "sfxClick", "sfxUnlockSkin".
std::vector<NamedSound> GenerateEffects();
// Music loops: "BGMenu" and "BGGamePlay", stereo, a whole number of bars each.
std::vector<NamedSound> GenerateMusic();

}  // namespace art
