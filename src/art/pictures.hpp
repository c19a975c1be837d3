#pragma once
// Turn pictures and countdown numbers.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/media/image.hpp"

namespace art {

using engine::Color;

// One turn picture in its two styles; entry k of the picture list is the same picture on
// the billboard and on the floor.
struct Picture {
  std::string name;
  Color color;              // key colour of the picture
  engine::Image billboard;  // bold picture on a framed panel
  engine::Image floor;      // picture on a transparent tile top, white-rimmed for any tile colour
};

inline constexpr int kPictureSize = 256;

// Every turn picture, in a fixed order (at least 8).
std::vector<Picture> GeneratePictures();

// countdown[n] shows the number n + 1, so it matches a countdown value n of 0, 1, 2.
std::vector<engine::Image> GenerateCountdown();

}  // namespace art
