#pragma once
// Pictures the UI and effects draw: joystick, particles, shadows, panels, coins, emoji
// and small white icons (tint them in the UI).
#include <string>
#include <vector>

#include "engine/media/image.hpp"

namespace art {

struct NamedImage {
  std::string name;
  engine::Image image;
};

struct UiSprites {
  engine::Image joystickBase;  // 256 x 256, translucent ring with direction arrows
  engine::Image joystickKnob;  // 128 x 128
  engine::Image particle;      // 64 x 64 soft white dot (tint per effect)
  engine::Image shadow;        // 128 x 128 black blob, alpha only
  engine::Image panel;         // 128 x 128 white rounded rectangle; nine-slice with kPanelBorder
  engine::Image button;  // 128 x 128 white rounded face with a lip; nine-slice with kPanelBorder
  engine::Image playerRing;       // 128 x 128 white ring, laid under the player
  engine::Image coin;             // 128 x 128 gold coin
  std::vector<NamedImage> emoji;  // 128 x 128 faces: "Grin", "Laugh", ...
  std::vector<NamedImage> icons;  // 96 x 96 white glyphs: "Gear", "Music", ...
};

inline constexpr int kPanelBorder = 40;  // pixels of each panel edge that must not stretch

UiSprites GenerateUiSprites();
// The panel alone (the same image as UiSprites::panel), for the loading scene.
engine::Image GeneratePanel();

}  // namespace art
