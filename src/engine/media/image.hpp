#pragma once
// A picture as plain bytes: what the renderer uploads, reads back and saves.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// 8-bit RGBA, straight (not premultiplied) alpha, row 0 at the top.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  Color At(int x, int y) const;
};

}  // namespace engine
