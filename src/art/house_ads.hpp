#pragma once
// The house ads the local ad service shows: the game's own skins and levels, each with
// its headline, its call to action and its colours.
#include <span>
#include <string_view>

#include "engine/core/math.hpp"

namespace art {

struct HouseAd {
  std::string_view headline;
  std::string_view action;
  int skin;                   // the skin icon it shows (index into the skins), or -1
  int picture;                // the billboard picture it shows (index into the pictures), or -1
  engine::Color top, bottom;  // the card's backdrop, top to bottom
  engine::Color accent;
};

std::span<const HouseAd> HouseAds();
// The house ad for an index the ad service drew; wraps around.
const HouseAd& HouseAdAt(int index);

}  // namespace art
