#pragma once
// Handles to pictures and meshes held by the renderer. A null handle (id 0) draws nothing.
#include <cstdint>

namespace engine {

struct Texture {
  uint32_t id = 0;
  int width = 0, height = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Texture& o) const { return id == o.id; }
};

// A picture shown by a sprite renderer or a UI image.
using Sprite = Texture;

struct Mesh {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Mesh& o) const { return id == o.id; }
};

struct TextureOptions {
  bool mipmaps = true;
  bool repeat = false;  // wrap instead of clamping at the edges
  bool smooth = true;   // linear filtering; false keeps hard pixels
};

}  // namespace engine
