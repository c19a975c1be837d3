#pragma once
// The 2D layer drawn over the 3D scene: textured or coloured rectangles and text, in
// screen pixels from the bottom-left corner, in the order they are drawn. Commands live
// for one frame; the renderer clears them when the next frame starts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/handles.hpp"

namespace engine {

class Font;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Part of a texture: v = 0 is the top row of the picture.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
  bool operator==(const ScreenRect&) const = default;
};

struct OverlayRect {
  Vector2 position;           // where the pivot lies
  Vector2 size;               // pixels
  Vector2 pivot{0.5f, 0.5f};  // 0..1 across the rectangle
  float rotation = 0;         // degrees counter-clockwise about the pivot
  Color color = Color::white();
  Texture texture;  // none: plain colour
  UvRect uv;
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: where the fill starts: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
};

struct TextStyle {
  float size = 32;  // pixels from descent to ascent
  Color color = Color::white();
  Vector2 anchor{0.5f, 0.5f};  // the point of the text's box placed at the position
  float rotation = 0;          // degrees counter-clockwise about the position
  float lineSpacing = 1;
  float outlineWidth = 0;  // pixels
  Color outlineColor = Color::black();
  Vector2 shadowOffset{0, 0};  // pixels; zero: no shadow
  Color shadowColor{0, 0, 0, 0.45f};
  float shadowSoftness = 0.15f;  // 0 hard .. 1 very soft
};

// Vertices of the overlay, ready for a GPU buffer: premultiplied colours.
struct OverlayVertex {
  float x, y;
  float u, v;
  float r, g, b, a;
  float mode;       // 0 picture times colour, 1 text distance field
  float threshold;  // text: field value of the edge
  float softness;   // text: extra blur of the edge, in field units
};

struct OverlayBatch {
  Texture texture;
  uint32_t first = 0, count = 0;  // vertices, three per triangle
  std::optional<ScreenRect> clip;
};

struct OverlayGeometry {
  std::vector<OverlayVertex> vertices;
  std::vector<OverlayBatch> batches;
  void Clear() {
    vertices.clear();
    batches.clear();
  }
};

class Overlay {
 public:
  void DrawRect(const OverlayRect& rect);
  void DrawText(Font& font, std::string_view text, Vector2 position, const TextStyle& style);
  // Later commands draw only inside `rect` (none: the whole screen).
  void SetClip(std::optional<ScreenRect> rect) { clip_ = rect; }
  void Clear();
  size_t commandCount() const { return commands_.size(); }
  bool empty() const { return commands_.empty(); }

  // Triangles of every command in order, one batch per run of the same texture and clip.
  // Text needs its font's atlas as a texture: fontTexture maps a font to it.
  template <class FontTextureOf>
  void Build(OverlayGeometry& out, FontTextureOf fontTexture) {
    out.Clear();
    BakeGlyphs();  // so each font's atlas is complete before it is looked up
    for (const Command& c : commands_) {
      if (c.font) {
        BuildText(out, c, fontTexture(*c.font));
      } else {
        BuildRect(out, c.rect, c.clip);
      }
    }
  }

 private:
  struct Command {
    OverlayRect rect;
    Font* font = nullptr;
    std::string text;
    TextStyle style;
    std::optional<ScreenRect> clip;
  };
  void BuildRect(OverlayGeometry& out, const OverlayRect& rect,
                 const std::optional<ScreenRect>& clip) const;
  void BuildText(OverlayGeometry& out, const Command& c, Texture atlas) const;
  void BakeGlyphs() const;

  std::vector<Command> commands_;
  std::optional<ScreenRect> clip_;
};

// The outline of a filled rectangle in its own unit square (0..1 both ways): the whole
// square, a part of it, or a pie slice; empty when nothing is filled.
std::vector<Vector2> FillPolygon(FillMethod fill, float amount, int origin, bool clockwise);

}  // namespace engine
