#pragma once
// Pictures the UI and effects draw: joystick, particles, shadows, panels, coins, emoji
// and small white icons (tint them in the UI).
#include <string>
#include <vector>

#include "art/image.hpp"

namespace art {

struct NamedImage {
  std::string name;
  Image image;
};

struct UiSprites {
  Image joystickBase;             // 256 x 256, translucent ring with direction arrows
  Image joystickKnob;             // 128 x 128
  Image particle;                 // 64 x 64 soft white dot (tint per effect)
  Image shadow;                   // 128 x 128 black blob, alpha only
  Image panel;                    // 128 x 128 white rounded rectangle; nine-slice with kPanelBorder
  Image coin;                     // 128 x 128 gold coin
  std::vector<NamedImage> emoji;  // 128 x 128 faces: "Grin", "Laugh", ...
  std::vector<NamedImage> icons;  // 96 x 96 white glyphs: "Gear", "Music", ...
};

inline constexpr int kPanelBorder = 40;  // pixels of each panel edge that must not stretch

UiSprites GenerateUiSprites();

}  // namespace art
