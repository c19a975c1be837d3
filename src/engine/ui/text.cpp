/*
 * Breaks a label's text into lines and draws them as one block. Layout keeps its result with
 * copies of the inputs, and Draw, Lines and renderedSize share it. The preferred sizes are
 * measured afresh on each call and take no account of truncation.
 */
#include "engine/ui/text.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/font.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine::ui {
namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out.push_back('\n');
    out += lines[i];
  }
  return out;
}

}  // namespace

Vector2 AlignmentPoint(TextAnchor alignment) {
  // Relies on the enum running in rows of three from the top left. MiddleRight is 5: 5 % 3 = 2
  // gives x = 1, and 5 / 3 = 1 gives y = 0.5.
  int i = static_cast<int>(alignment);
  float x = (i % 3) * 0.5f;
  float y = 1 - (i / 3) * 0.5f;
  return {x, y};
}

Font* Text::ResolveFont() const {
  if (font) return font;
  Renderer* renderer = Renderer::Of(engine());
  Font* f = renderer ? renderer->DefaultFont() : nullptr;
  // The flag silences only the log; the font is looked up again on each call, so one that becomes
  // available later is used.
  if (!f && !missingFontLogged_) {
    missingFontLogged_ = true;
    Log("Text \"", name(), "\": no font to draw or measure with");
  }
  return f;
}

bool Text::LaidOutFor(const Font* f, const Rect& r) const {
  // An input that changes the lines or their size must be compared here and stored in Layout, or
  // stale lines are drawn. Colours, outline and alignment are left out because they change
  // neither.
  const LaidOut& l = laidOut_;
  return l.valid && l.font == f && l.fontSize == fontSize && l.lineSpacing == lineSpacing &&
         l.width == r.width && l.height == r.height && l.wrap == horizontalOverflow &&
         l.truncate == verticalOverflow && l.text == text;
}

const Text::LaidOut& Text::Layout() const {
  Font* f = ResolveFont();
  const RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  if (LaidOutFor(f, r)) return laidOut_;
  LaidOut& l = laidOut_;
  // The inputs are stored before the early return below, so an empty result is kept as well.
  l.valid = true;
  l.text = text;
  l.font = f;
  l.fontSize = fontSize;
  l.lineSpacing = lineSpacing;
  l.width = r.width;
  l.height = r.height;
  l.wrap = horizontalOverflow;
  l.truncate = verticalOverflow;
  l.lines.clear();
  l.joined.clear();
  l.size = {};
  if (!f || text.empty()) return l;
  float width = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0;
  // WrapText takes a width of 0 as no wrapping, so a rectangle without width gets a tiny positive
  // one and breaks between characters instead.
  if (horizontalOverflow == HorizontalWrapMode::Wrap && width <= 0) width = 1e-3f;
  l.lines = WrapText(*f, text, fontSize, width);
  l.joined = Join(l.lines);
  l.size = f->Measure(l.joined, fontSize, lineSpacing);
  if (verticalOverflow == VerticalWrapMode::Truncate) {
    // Drops lines from the end and measures again until the rest fits, possibly leaving none. The
    // small slack keeps a block of exactly the rectangle's height whole.
    while (!l.lines.empty() && l.size.y > r.height + 1e-3f) {
      l.lines.pop_back();
      l.joined = Join(l.lines);
      l.size = f->Measure(l.joined, fontSize, lineSpacing);
    }
  }
  if (l.lines.empty()) l.size = {};
  return l;
}

std::vector<std::string> Text::Lines() const {
  return Layout().lines;
}

Vector2 Text::preferredSize() const {
  Font* f = ResolveFont();
  if (!f || text.empty()) return {};
  return f->Measure(text, fontSize, lineSpacing);
}

float Text::preferredHeight() const {
  Font* f = ResolveFont();
  if (!f || text.empty()) return 0;
  const RectTransform* rt = rectTransform();
  float width = rt ? rt->rect().width : 0;
  // Wraps even when horizontalOverflow is Overflow, with the same tiny width as Layout for a
  // rectangle without one.
  return f
      ->Measure(Join(WrapText(*f, text, fontSize, width > 0 ? width : 1e-3f)), fontSize,
                lineSpacing)
      .y;
}

Vector2 Text::renderedSize() const {
  return Layout().size;
}

// The block is placed at the alignment point of the rectangle and turns with it.
void Text::Draw(const DrawContext& context) {
  const RectTransform* rt = rectTransform();
  Color c = DrawColor(context);
  if (!rt || c.a <= 0 || !context.overlay || text.empty()) return;
  Font* f = ResolveFont();
  if (!f) return;
  const LaidOut& laidOut = Layout();
  if (laidOut.lines.empty()) return;
  const Matrix4x4& m = context.localToWorld;
  // The lines were laid out in unscaled units and only the style is scaled, so scaling the label
  // doesn't move its line breaks.
  Vector2 scale = ScreenScale(m) * context.visualScale;
  if (scale.y <= 1e-6f) return;
  Rect r = rt->rect();
  Vector2 a = AlignmentPoint(alignment);
  // The same fractions pick the point in the rectangle and the anchor of the block. For UpperLeft,
  // (0, 1), the block's top left corner lands on the rectangle's.
  Vector3 at = m.MultiplyPoint({r.x + a.x * r.width, r.y + a.y * r.height, 0});
  TextStyle style;
  style.size = fontSize * scale.y;
  style.color = c;
  style.anchor = a;
  style.rotation = ScreenAngle(m);
  style.lineSpacing = lineSpacing;
  // Outline and shadow fade with the text: a shadow alpha of 0.5 at opacity 0.5 draws at 0.25.
  float opacity = c.a;
  style.outlineWidth = outlineWidth * scale.y;
  style.outlineColor = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * opacity};
  style.shadowOffset = {shadowOffset.x * scale.x, shadowOffset.y * scale.y};
  style.shadowColor = {shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * opacity};
  context.overlay->DrawText(*f, laidOut.joined, context.Map({at.x, at.y}), style);
}

}  // namespace engine::ui
