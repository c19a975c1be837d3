#pragma once
// "Show an interstitial, then act", the one way every screen asks for one.
#include <functional>
#include <string>

namespace game {

// The place recorded with the interstitials after a match and before the next one.
inline constexpr const char* kInterLevelCompletePanel = "LevelCompletePanel";

// Asks the ad controller for an interstitial at `position` and runs `then` once it is
// over. Without an ad controller, or with ads removed, `then` runs at once and the
// controller is not asked.
void ShowInterstitialThen(const std::string& position, std::function<void()> then);

}  // namespace game
