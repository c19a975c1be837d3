/*
 * Reads single pixels; x and y must lie inside the picture.
 */
#include "engine/media/image.hpp"

namespace engine {

Color Image::At(int x, int y) const {
  size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

}  // namespace engine
