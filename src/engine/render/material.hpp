#pragma once
// How a mesh looks: colour times vertex colour times texture, lit by the sun and sky.
#include "engine/core/math.hpp"
#include "engine/render/handles.hpp"

namespace engine {

struct Material {
  Color color = Color::white();
  Texture texture;                  // none: white
  Color emissive = Color::black();  // added after lighting
  bool unlit = false;               // full colour, no lighting (glowing parts)
};

}  // namespace engine
