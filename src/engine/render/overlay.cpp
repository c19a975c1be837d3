/*
 * Turns recorded 2D commands into one vertex list cut into batches. DrawRect and DrawText only
 * store what to draw, with the clip in force at that moment; Build later bakes the glyphs and
 * passes the commands in order to BuildRect or BuildText. Both take their batch from BatchFor,
 * append triangles and then set the batch's count, so neighbours with the same texture and clip
 * share a batch.
 */
#include "engine/render/overlay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/font.hpp"

namespace engine {
namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

Vector2 Rotate(Vector2 v, float degrees) {
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Where a ray from the square's centre at `degrees` leaves the unit square.
Vector2 EdgePoint(float degrees) {
  float r = degrees * kDeg2Rad;
  Vector2 d{std::cos(r), std::sin(r)};
  // Dividing by the larger component stretches the ray until it meets a side: at 45 degrees both
  // are 0.707, t is 0.707 and the point is the corner (1, 1).
  float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
  return kCentre + d * t;
}

// Only the last batch can be extended; joining an earlier one would change the drawing order. The
// returned reference holds until the next batch is pushed, so finish with it before calling this
// again.
OverlayBatch& BatchFor(OverlayGeometry& out, Texture texture,
                       const std::optional<ScreenRect>& clip) {
  if (out.batches.empty() || !(out.batches.back().texture == texture) ||
      out.batches.back().clip != clip) {
    OverlayBatch b;
    b.texture = texture;
    b.first = static_cast<uint32_t>(out.vertices.size());
    b.clip = clip;
    out.batches.push_back(b);
  }
  return out.batches.back();
}

OverlayVertex Vertex(Vector2 p, float u, float v, Color c, float mode = 0, float threshold = 0,
                     float softness = 0) {
  // Alpha is clamped before it scales the colour, so an alpha of 2 can't brighten it.
  float a = mathf::Clamp01(c.a);
  return {p.x, p.y, u, v, c.r * a, c.g * a, c.b * a, a, mode, threshold, softness};
}

void PushQuad(OverlayGeometry& out, const OverlayVertex (&q)[4]) {
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order)
    out.vertices.push_back(q[i]);
}

}  // namespace

std::vector<Vector2> FillPolygon(FillMethod fill, float amount, int origin, bool clockwise) {
  std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  if (fill == FillMethod::None) return square;
  amount = mathf::Clamp01(amount);
  if (amount <= 0) return {};
  if (amount >= 1) return square;
  if (fill == FillMethod::Horizontal) {
    // Origin 1 fills from the right: an amount of 0.25 covers x from 0.75 to 1.
    float x0 = origin == 1 ? 1 - amount : 0, x1 = origin == 1 ? 1 : amount;
    return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
  }
  if (fill == FillMethod::Vertical) {
    float y0 = origin == 1 ? 1 - amount : 0, y1 = origin == 1 ? 1 : amount;
    return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
  }
  // Radial: a pie slice from the centre, swept from the origin's edge.
  const float starts[4] = {-90, 0, 90, 180};
  float start = starts[std::clamp(origin, 0, 3)];
  float sweep = amount * 360 * (clockwise ? -1.0f : 1.0f);
  std::vector<Vector2> poly{kCentre, EdgePoint(start)};
  // Corners lie at 45 + 90k degrees; add those the sweep passes.
  float step = clockwise ? -90.0f : 90.0f;
  // Finds the first corner in the direction of the sweep. Clockwise from the bottom (-90) it is
  // floor(-1.5) * 90 + 45 = -135, the bottom-left corner.
  float corner =
      clockwise ? std::floor((start - 45) / 90) * 90 + 45 : std::ceil((start - 45) / 90) * 90 + 45;
  if (corner == start) corner += step;
  // Strict comparisons leave out a corner lying exactly at the end of the sweep, since the last
  // point below adds it. Half a turn clockwise from -90 passes -135 and -225 and ends at -270, the
  // top.
  while (clockwise ? corner > start + sweep : corner < start + sweep) {
    poly.push_back(EdgePoint(corner));
    corner += step;
  }
  poly.push_back(EdgePoint(start + sweep));
  return poly;
}

void Overlay::DrawRect(const OverlayRect& rect) {
  Command c;
  c.rect = rect;
  c.clip = clip_;
  commands_.push_back(std::move(c));
}

// The text is copied, but the font is kept as a pointer and must live until the commands are built
// or cleared.
void Overlay::DrawText(Font& font, std::string_view text, Vector2 position,
                       const TextStyle& style) {
  if (text.empty() || style.size <= 0) return;
  Command c;
  c.font = &font;
  c.text = std::string(text);
  c.style = style;
  c.rect.position = position;
  c.clip = clip_;
  commands_.push_back(std::move(c));
}

void Overlay::Clear() {
  commands_.clear();
  // The clip goes too, so one left set doesn't cut the next frame's drawing.
  clip_.reset();
}

void Overlay::BuildRect(OverlayGeometry& out, const OverlayRect& r,
                        const std::optional<ScreenRect>& clip) const {
  if (r.color.a <= 0 || r.size.x == 0 || r.size.y == 0) return;
  std::vector<Vector2> poly = FillPolygon(r.fill, r.fillAmount, r.fillOrigin, r.fillClockwise);
  // An empty fill leaves before BatchFor, so it doesn't start a batch of its own.
  if (poly.size() < 3) return;
  OverlayBatch& batch = BatchFor(out, r.texture, clip);
  auto vertex = [&](Vector2 s) {
    Vector2 local{(s.x - r.pivot.x) * r.size.x, (s.y - r.pivot.y) * r.size.y};
    Vector2 p = r.position + Rotate(local, r.rotation);
    float u = r.uv.u0 + s.x * (r.uv.u1 - r.uv.u0);
    // Screen y grows upwards and v downwards, so the bottom of the rectangle (s.y = 0) takes v1.
    float v = r.uv.v1 + s.y * (r.uv.v0 - r.uv.v1);
    return Vertex(p, u, v, r.color);
  };
  // A fan from the first point. A pie slice starts at the centre, so this works even for slices of
  // more than half a turn, which are not convex.
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    out.vertices.push_back(vertex(poly[0]));
    out.vertices.push_back(vertex(poly[i]));
    out.vertices.push_back(vertex(poly[i + 1]));
  }
  batch.count = static_cast<uint32_t>(out.vertices.size()) - batch.first;
}

void Overlay::BakeGlyphs() const {
  for (const Command& c : commands_) {
    if (!c.font) continue;
    for (uint32_t cp : DecodeUtf8(c.text))
      c.font->GetGlyph(cp);
  }
}

// Lays the text out in a box with its origin at the bottom left, then moves and turns each glyph
// about the anchor. The layers go shadow, outline, fill, and each covers all lines before the next
// starts, so no glyph's outline lies over its neighbour's fill.
void Overlay::BuildText(OverlayGeometry& out, const Command& c, Texture atlas) const {
  Font& font = *c.font;
  const TextStyle& st = c.style;
  std::vector<std::vector<uint32_t>> lines(1);
  for (uint32_t cp : DecodeUtf8(c.text)) {
    if (cp == '\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(cp);
    }
  }
  float k = st.size / Font::kBaseSize;
  float lineStep = font.LineHeight(st.size) * st.lineSpacing;
  Vector2 box = font.Measure(c.text, st.size, st.lineSpacing);
  Vector2 anchorAt{st.anchor.x * box.x, st.anchor.y * box.y};
  const float atlasW = static_cast<float>(font.atlas().width);
  const float atlasH = static_cast<float>(font.atlas().height);

  struct Layer {
    Vector2 offset;
    Color color;
    float threshold, softness;
  };
  // Outline width is in screen pixels, so it is divided by k to get pixels at the font's base
  // size: 2 pixels at k = 0.5 count as 4. The floor of 0.04 keeps the threshold above zero, where
  // even the empty part of a glyph's quad would start to show.
  float outlineTh = std::max(0.04f, 0.5f - st.outlineWidth / k * Font::kFieldPerPixel);
  std::vector<Layer> layers;
  if ((st.shadowOffset.x != 0 || st.shadowOffset.y != 0) && st.shadowColor.a > 0) {
    layers.push_back({st.shadowOffset, st.shadowColor, st.outlineWidth > 0 ? outlineTh : 0.5f,
                      st.shadowSoftness * 0.3f});
  }
  if (st.outlineWidth > 0) layers.push_back({{0, 0}, st.outlineColor, outlineTh, 0});
  layers.push_back({{0, 0}, st.color, 0.5f, 0});

  OverlayBatch& batch = BatchFor(out, atlas, c.clip);
  for (const Layer& layer : layers) {
    if (layer.color.a <= 0) continue;
    for (size_t li = 0; li < lines.size(); ++li) {
      const std::vector<uint32_t>& line = lines[li];
      float pen = (box.x - font.LineWidth(line, st.size)) * st.anchor.x;
      float baseline = box.y - font.Ascent(st.size) - static_cast<float>(li) * lineStep;
      for (size_t i = 0; i < line.size(); ++i) {
        const Font::Glyph& g = font.GetGlyph(line[i]);
        if (g.visible) {
          float x0 = pen + g.offsetX * k, x1 = x0 + g.width * k;
          // offsetY counts downwards from the baseline, so a negative one lifts the glyph's top
          // above it.
          float y1 = baseline - g.offsetY * k, y0 = y1 - g.height * k;
          float u0 = g.x / atlasW, u1 = (g.x + g.width) / atlasW;
          float v0 = g.y / atlasH, v1 = (g.y + g.height) / atlasH;
          auto at = [&](float x, float y) {
            return c.rect.position + layer.offset + Rotate(Vector2{x, y} - anchorAt, st.rotation);
          };
          OverlayVertex q[4] = {
              Vertex(at(x0, y0), u0, v1, layer.color, 1, layer.threshold, layer.softness),
              Vertex(at(x1, y0), u1, v1, layer.color, 1, layer.threshold, layer.softness),
              Vertex(at(x1, y1), u1, v0, layer.color, 1, layer.threshold, layer.softness),
              Vertex(at(x0, y1), u0, v0, layer.color, 1, layer.threshold, layer.softness)};
          PushQuad(out, q);
        }
        // Runs for invisible glyphs as well, so spaces still move the pen. The next character is
        // passed along, or 0 at the end of the line.
        pen += font.Advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, st.size);
      }
    }
  }
  // Everything after the batch start belongs to it, this command included.
  batch.count = static_cast<uint32_t>(out.vertices.size()) - batch.first;
}

}  // namespace engine
