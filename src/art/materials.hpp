#pragma once
// Platform materials: the look of the floor tiles, one per level platform value.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/media/image.hpp"

namespace art {

using engine::Color;

struct PlatformMaterial {
  std::string name;
  Color color;            // main tile colour (for untextured uses: tile sides, debris)
  Color side;             // darker colour for the tile's sides
  engine::Image texture;  // one tile top: the colour with a subtle pattern and bevelled rim
};

inline constexpr int kMaterialSize = 128;
inline constexpr int kPlatformMaterialCount = 8;

// Entry p belongs to platform value p (0..7).
std::vector<PlatformMaterial> GeneratePlatformMaterials();

}  // namespace art
