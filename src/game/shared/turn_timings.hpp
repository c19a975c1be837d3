#pragma once
// The timings of a turn, in seconds. Moments named "k<Moment>" count from the turn's
// painting; the gaps between them are the delays the turn cycle waits.

namespace game::turn {

// From tap to play to the first painting; level 1's tutorial paints sooner.
inline constexpr double kFirstPaintAfterTap = 3.0;
// From tap to play to the tutorial's painting on level 1.
inline constexpr double kTutorialPaintAfterTap = 1.5;

// From the painting to the first countdown number.
inline constexpr double kCountdownLead = 0.3;
// How long each countdown number is shown.
inline constexpr double kCountdownStep = 1.0;
// The countdown's shown values run from first down to last: 2, 1, 0 (the pictures 3, 2, 1).
inline constexpr int kCountdownFirst = 2;
inline constexpr int kCountdownLast = 0;
// How many numbers the countdown shows.
inline constexpr int kCountdownNumbers = kCountdownFirst - kCountdownLast + 1;

// From the fall to the tiles coming back.
inline constexpr double kFallToReset = 3.0;
// From the tiles coming back to the opponents' new targets.
inline constexpr double kResetToNewTargets = 0.6;
// From the tiles coming back to the next painting.
inline constexpr double kResetToNextPaint = 3.0;

// The unsafe tiles fall when the countdown ends: 3.3 s.
inline constexpr double kFall = kCountdownLead + kCountdownNumbers * kCountdownStep;
// The fallen tiles are back: 6.3 s.
inline constexpr double kReset = kFall + kFallToReset;
// The opponents get new targets: 6.9 s.
inline constexpr double kNewTargets = kReset + kResetToNewTargets;
// The next painting, which is also the length of one turn: 9.3 s.
inline constexpr double kNextPaint = kReset + kResetToNextPaint;

}  // namespace game::turn
