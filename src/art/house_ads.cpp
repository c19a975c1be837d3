/*
 * Serves a fixed table of ads, whole or by index. Both functions refer to static storage, so the
 * results stay valid for the whole run.
 */
#include "art/house_ads.hpp"

#include <array>

namespace art {
namespace {

using engine::Color;

// Each entry sets either a skin or a picture and leaves the other at -1.
constexpr std::array<HouseAd, 4> kHouseAds = {{
    {"NEW SKIN: LEGEND HERO", "UNLOCK NOW", 0, -1, Color::FromBytes(255, 140, 60),
     Color::FromBytes(200, 40, 90), Color::FromBytes(255, 230, 80)},
    {"4x4 ARENAS AWAIT", "PLAY NOW", -1, 2, Color::FromBytes(60, 170, 255),
     Color::FromBytes(40, 60, 180), Color::FromBytes(120, 255, 200)},
    {"COLLECT EVERY RARE", "OPEN THE SHOP", 3, -1, Color::FromBytes(140, 90, 255),
     Color::FromBytes(60, 30, 140), Color::FromBytes(255, 200, 255)},
    {"LAST ONE STANDING WINS", "TAP TO PLAY", -1, 5, Color::FromBytes(80, 220, 120),
     Color::FromBytes(20, 110, 80), Color::FromBytes(255, 255, 140)},
}};

}  // namespace

std::span<const HouseAd> HouseAds() {
  return kHouseAds;
}

const HouseAd& HouseAdAt(int index) {
  int n = static_cast<int>(kHouseAds.size());
  // The second % handles negatives: -1 becomes 3, and 5 becomes 1.
  return kHouseAds[static_cast<size_t>(((index % n) + n) % n)];
}

}  // namespace art
