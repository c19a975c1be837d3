#pragma once
// The pictures of the reward panels: the spin wheel's printed arc, its needle and the
// segments of the level bar. Angles are needle angles in degrees: 0
// points straight up, positive turns counter-clockwise, so -90 points right and +90 left.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/media/image.hpp"

namespace art {

struct WheelZone {
  float from, to;  // needle angles, from < to
  engine::Color color;
};

// The arc is a half ring whose centre (the needle's pivot) sits on the picture's bottom
// edge, kWheelPivotMargin pixels up; its outer radius reaches the sides less the margin.
inline constexpr int kWheelWidth = 640;
inline constexpr int kWheelHeight = 352;
inline constexpr int kWheelPivotMargin = 24;
inline constexpr float kWheelInner = 0.42f;  // inner radius as a share of the outer

// The zones painted on the arc, each in its colour, split by dark lines at its edges.
engine::Image PaintSpinWheel(const std::vector<WheelZone>& zones);
// 64 x 256: a needle pointing up, its pivot kNeedlePivot pixels above the bottom edge.
inline constexpr int kNeedleWidth = 64;
inline constexpr int kNeedleHeight = 256;
inline constexpr int kNeedlePivot = 32;
engine::Image PaintNeedle();

// 128 x 48: one segment of the level bar, a rounded bar in `fill` with a dark edge.
inline constexpr int kSegmentWidth = 128;
inline constexpr int kSegmentHeight = 48;
engine::Image PaintLevelSegment(engine::Color fill);

}  // namespace art
