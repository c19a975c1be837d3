#pragma once
// How the playing view frames the floor for a window's shape: the field of view and the
// offset from the player, blended between a portrait and a landscape view by the aspect,
// and the box of player positions the camera follows. Beyond the box the camera holds,
// so the whole floor and the points the scene names stay in view wherever the player is.
#include <vector>

#include "engine/core/math.hpp"

namespace game {

// The view the scene chose for one window shape.
struct FramingShape {
  float aspect = 1;          // width over height
  float fieldOfView = 60;    // vertical, degrees
  engine::Vector3 offset{};  // camera minus player while following (x unused)
};

struct FramingRules {
  float pitch = 40;  // degrees down, the same for every shape
  FramingShape portrait, landscape;
  // Fractions of the screen kept clear around what must be seen.
  float marginSide = 0, marginBottom = 0, marginTop = 0;
  float nearPlane = 0.3f;
  // Half the side of each floor (square, centred on the origin, tops at y = 0).
  float floorHalf3X3 = 0, floorHalf4X4 = 0;
  // Further world points that stay in view with the floor.
  std::vector<engine::Vector3> keepInView;
};

struct Framing {
  float fieldOfView = 60;
  engine::Vector3 offset{};
  // The player positions (x and z) the camera follows; y unused.
  engine::Vector3 followMin{}, followMax{};

  // The player's position held inside the follow box, in x and z.
  engine::Vector3 Hold(engine::Vector3 player) const;
};

// The framing for a window of `aspect` over the floor of half side `floorHalf`, the
// scene's offsets moved by `shift`. When that view cannot show the whole floor, the
// camera backs away along its view until it can.
Framing FrameFloor(const FramingRules& rules, float aspect, float floorHalf,
                   engine::Vector3 shift = {});

}  // namespace game
