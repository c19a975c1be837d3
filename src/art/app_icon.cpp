/*
 * Paints the icon back to front: the sky card, then the nine tiles row by row, then the heart on
 * the middle tile. Everything is drawn on a canvas four times the asked size and averaged down at
 * the end. Nothing random goes in, so equal sizes give equal pixels.
 */
#include "art/app_icon.hpp"

#include <algorithm>

#include "art/paint.hpp"

namespace art {
namespace {

using namespace sdf;

// Painted this many times larger, then shrunk: smooth edges at 16 pixels too.
constexpr int kSupersample = 4;
// Tops are 0.4 wide and 0.47 apart, so the gap is 0.07, just what a tile's green side fills.
constexpr float kTileHalf = 0.2f;
constexpr float kTileStep = 0.47f;
constexpr float kTileDepth = 0.07f;  // the green side under each tile's top
constexpr float kFloorY = -0.08f;

struct Tile {
  int column, row;
  bool falling;
};

// Row order matters: each row is painted over the lower rim of the row above.
constexpr Tile kTiles[] = {
    {0, 0, false}, {1, 0, false}, {2, 0, true},  {0, 1, false}, {1, 1, false},
    {2, 1, false}, {0, 2, true},  {1, 2, false}, {2, 2, false},
};

void PaintBackground(Canvas& canvas, const View& view) {
  Layer sky{Box({0, 0}, {0.9f, 0.9f}, 0.28f), Hex(0x8FDcFF), Hex(0x3C86DA), 0.5f, 0.25f};
  StickerStyle style;
  style.outline = Hex(0x1D3F7A);
  style.outlineWidth = 0.035f;
  style.shadowOffset = {0, -0.03f};
  style.shadowBlur = 0.03f;
  PaintSticker(canvas, view, {sky}, style);
}

void PaintTile(Canvas& canvas, const View& view, const Tile& tile) {
  // Row 0 gets the largest y: column 0, row 0 lands at (-0.47, 0.39).
  Vector2 centre{(tile.column - 1) * kTileStep, kFloorY + (1 - tile.row) * kTileStep};
  float tilt = 0, alpha = 1;
  if (tile.falling) {
    centre.y -= 0.1f;
    tilt = tile.column == 0 ? 14.0f : -14.0f;
    alpha = 0.55f;
  }
  Vector2 half{kTileHalf, kTileHalf};
  // Both boxes turn about the top's centre, so a tilted tile keeps its side attached.
  Shape side = Rotate(Box(centre + Vector2{0, -kTileDepth}, half, 0.06f), tilt, centre);
  Shape top = Rotate(Box(centre, half, 0.06f), tilt, centre);
  Color green = Hex(0x2E9E6A, alpha), yellow = Hex(0xFFD84A, alpha);
  Fill(canvas, view, Offset(side, 0.02f), Solid(Hex(0x1F5A45, alpha)));
  Fill(canvas, view, side, Solid(green));
  Fill(canvas, view, top,
       Vertical(Shade(yellow, 1.15f), yellow, centre.y + kTileHalf, centre.y - kTileHalf));
}

void PaintPicture(Canvas& canvas, const View& view) {
  Vector2 centre{0, kFloorY + 0.01f};
  StickerStyle style;
  style.outlineWidth = 0.025f;
  style.shadowOffset = {0.01f, -0.02f};
  style.shadowBlur = 0.02f;
  PaintSticker(canvas, view, {Tinted(Heart(centre, 0.15f), Hex(0xF23D5C), 0.8f)}, style);
}

}  // namespace

engine::Image PaintAppIcon(int size) {
  // Zero or a negative size still gives a 1 x 1 picture.
  size = std::max(size, 1);
  const int big = size * kSupersample;
  Canvas canvas(big, big);
  View view = View::Square(big, static_cast<float>(big) / 64);
  PaintBackground(canvas, view);
  for (const Tile& tile : kTiles)
    PaintTile(canvas, view, tile);
  PaintPicture(canvas, view);
  return canvas.Downsampled(kSupersample).ToImage();
}

}  // namespace art
