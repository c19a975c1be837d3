#pragma once
// Synthesized sound effects and music loops as 16-bit PCM.
#include <vector>

#include "engine/media/sound_samples.hpp"

namespace art {

// Effects: "sfxCountDown3", "sfxCountDown2", "sfxCoundDown1" (the countdown's three
// beeps, shown numbers 3, 2, 1), "sfxImpact1".."sfxImpact5", "sfxWin", "sfxLose",
// "sfxClick", "sfxUnlockSkin".
std::vector<engine::NamedSound> GenerateEffects();
// Music loops: "BGMenu" and "BGGamePlay", stereo, a whole number of bars each.
std::vector<engine::NamedSound> GenerateMusic();
// The same names in the same order, with no samples yet.
std::vector<engine::NamedSound> MusicSlots();

}  // namespace art
