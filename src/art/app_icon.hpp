#pragma once
// The application icon: a floor of tiles on a sky tile, two of them falling away, the
// picture of the turn on the middle one.
#include "engine/media/image.hpp"

namespace art {

// A size x size picture with a transparent outside; the same pixels on every call.
engine::Image PaintAppIcon(int size);

}  // namespace art
