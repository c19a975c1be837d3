#pragma once
// Scenery sets: the world around the arena.
//
// Arena space: the floor's centre at the origin, its top at y = 0, the tiles within
// about 8 units of the centre. The scenery's ground is a plane at `groundHeight`; props
// stand on it (their local origin at their base) in a ring well outside the arena,
// clouds float higher up.
#include <string>
#include <vector>

#include "art/parts.hpp"
#include "engine/media/image.hpp"

namespace art {

struct Prop {
  std::string name;
  std::vector<Part> parts;  // in the prop's space, base at the origin
};

struct PropPlacement {
  int prop;  // index into Scenery::props
  Vector3 position;
  float yaw;    // degrees about y
  float scale;  // uniform
};

struct Scenery {
  std::string name;
  Color ground;
  engine::Image groundTexture;  // tileable, 128 x 128; repeat every `groundTile` units
  float groundTile = 6;
  float groundHeight = -6;
  Color skyTop, skyBottom;
  Color fog;
  float fogDensity;  // exponential fog, per unit of distance
  Color sun;         // key light colour
  Color ambient;
  std::vector<Prop> props;
  std::vector<PropPlacement> placements;
};

inline constexpr int kSceneryCount = 6;
inline constexpr int kGroundTextureSize = 128;

std::vector<Scenery> GenerateSceneries();

}  // namespace art
