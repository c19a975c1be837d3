#pragma once
// A text label: TrueType (DejaVu Sans Bold unless another font is set) at any size,
// aligned in its rectangle, wrapped at its width, with an outline or a drop shadow for
// legibility over the arena. Sizes are in reference units, like every UI size.
#include <string>
#include <vector>

#include "engine/ui/graphic.hpp"

namespace engine {
class Font;
}

namespace engine::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// The fractions of a box that an alignment puts at its anchor: (0, 1) is the top left.
Vector2 AlignmentPoint(TextAnchor alignment);

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let the pointer through unless asked

  std::string text;
  Font* font = nullptr;  // none: the renderer's default font
  float fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Truncate drops the lines that do not fit the rectangle's height.
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  float outlineWidth = 0;  // reference units; 0: none
  Color outlineColor = Color::black();
  Vector2 shadowOffset;  // reference units, y up; zero: none
  Color shadowColor{0, 0, 0, 0.5f};

  // The font drawn with; null (logged once) when there is none to load.
  Font* ResolveFont() const;
  // The lines as drawn.
  std::vector<std::string> Lines() const;
  // Size of the text with no wrapping: the widest line break to line break.
  Vector2 preferredSize() const;
  // Height of the text wrapped at the rectangle's width.
  float preferredHeight() const;
  // Size of the lines as drawn.
  Vector2 renderedSize() const;

  void Draw(const DrawContext& context) override;

 private:
  // The wrapped lines and what they were laid out for; laid out again when any of
  // the inputs differs.
  struct LaidOut {
    bool valid = false;
    std::string text;
    const Font* font = nullptr;
    float fontSize = 0, lineSpacing = 0, width = 0, height = 0;
    HorizontalWrapMode wrap{};
    VerticalWrapMode truncate{};
    std::vector<std::string> lines;
    std::string joined;  // the lines with line breaks between them
    Vector2 size;        // of the joined lines
  };
  const LaidOut& Layout() const;
  bool LaidOutFor(const Font* f, const Rect& r) const;

  mutable bool missingFontLogged_ = false;
  mutable LaidOut laidOut_;
};

}  // namespace engine::ui
