#pragma once
#include "engine/core/math.hpp"

namespace engine {

// A half line: origin plus distance times a unit direction.
struct Ray {
  Vector3 origin;
  Vector3 direction;
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
