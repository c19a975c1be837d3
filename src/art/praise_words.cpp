/*
 * Builds each word as one signed distance shape out of stroke letters, then paints it as a sticker
 * scaled to fit a canvas of fixed size. Letter picks the strokes, Word spaces and tilts the
 * letters, and Paint lays the bright word over a darker copy. One table, kWords, feeds both the
 * named slots and the pictures, so the two lists pair up by index and can be made separately and
 * joined later.
 */
#include "art/praise_words.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "art/paint.hpp"

namespace art {
namespace {

using namespace sdf;

// Letters are strokes in a box 0.6 wide and 1 tall, centred on the origin.
constexpr float kStroke = 0.12f;  // half-width of a stroke
// Step between letter centres: the 0.6 box, half a stroke overhanging on either side and a gap of
// 0.1, 0.94 in all.
constexpr float kAdvance = 0.6f + 2 * kStroke + 0.1f;
constexpr float kTiltDegrees = 5;

Shape Seg(Vector2 a, Vector2 b) {
  return Segment(a, b, kStroke);
}

// A C-shaped bowl: the round top and bottom of a stadium 0.6 wide, open on the right.
std::vector<Shape> OpenBowl() {
  // The arc centres at y = 0.2 and -0.2 with radius 0.3 put the centre line's ends at y = 0.5 and
  // -0.5, the full letter height. The opening is what the arcs leave out, from 335 round to 25
  // degrees.
  return {Arc({0, 0.2f}, 0.3f, 25, 180, kStroke), Seg({-0.3f, 0.2f}, {-0.3f, -0.2f}),
          Arc({0, -0.2f}, 0.3f, 180, 335, kStroke)};
}

Shape Letter(char c) {
  // These are centre-line points; the stroke's round caps carry the ink another 0.12 beyond them.
  const Vector2 top{-0.27f, 0.5f}, bottom{-0.27f, -0.5f};
  switch (c) {
    case 'A':
      return SparseUnion({Seg({-0.3f, -0.5f}, {0, 0.5f}), Seg({0, 0.5f}, {0.3f, -0.5f}),
                          Seg({-0.15f, -0.12f}, {0.15f, -0.12f})});
    case 'C':
      return SparseUnion(OpenBowl());
    case 'D':
      return SparseUnion({Seg(top, bottom), Seg(top, {0, 0.5f}),
                          Arc({0, 0.2f}, 0.3f, 0, 90, kStroke), Seg({0.3f, 0.2f}, {0.3f, -0.2f}),
                          Arc({0, -0.2f}, 0.3f, -90, 0, kStroke), Seg(bottom, {0, -0.5f})});
    case 'E':
      return SparseUnion({Seg(top, bottom), Seg(top, {0.27f, 0.5f}), Seg({-0.27f, 0}, {0.15f, 0}),
                          Seg(bottom, {0.27f, -0.5f})});
    case 'F':
      return SparseUnion({Seg(top, bottom), Seg(top, {0.27f, 0.5f}), Seg({-0.27f, 0}, {0.15f, 0})});
    case 'G': {
      // The bowl of C with its lower arc carried on to 360 degrees, so that it ends at (0.3,
      // -0.2), exactly where the short upright starts.
      std::vector<Shape> g = {
          Arc({0, 0.2f}, 0.3f, 25, 180, kStroke), Seg({-0.3f, 0.2f}, {-0.3f, -0.2f}),
          Arc({0, -0.2f}, 0.3f, 180, 360, kStroke), Seg({0.3f, -0.2f}, {0.3f, -0.04f}),
          Seg({0.06f, -0.04f}, {0.3f, -0.04f})};
      return SparseUnion(g);
    }
    case 'L':
      return SparseUnion({Seg(top, bottom), Seg(bottom, {0.27f, -0.5f})});
    case 'N':
      return SparseUnion(
          {Seg(bottom, top), Seg(top, {0.27f, -0.5f}), Seg({0.27f, -0.5f}, {0.27f, 0.5f})});
    case 'O':
      return SparseUnion({Arc({0, 0.2f}, 0.3f, 0, 180, kStroke), Seg({-0.3f, 0.2f}, {-0.3f, -0.2f}),
                          Arc({0, -0.2f}, 0.3f, 180, 360, kStroke),
                          Seg({0.3f, -0.2f}, {0.3f, 0.2f})});
    case 'P':
      // A radius of 0.25 about y = 0.25 makes the bowl run from y = 0 to 0.5, meeting both bars at
      // x = 0.02. R repeats this and adds a leg.
      return SparseUnion({Seg(top, bottom), Seg(top, {0.02f, 0.5f}),
                          Arc({0.02f, 0.25f}, 0.25f, -90, 90, kStroke),
                          Seg({0.02f, 0}, {-0.27f, 0})});
    case 'R':
      return SparseUnion({Seg(top, bottom), Seg(top, {0.02f, 0.5f}),
                          Arc({0.02f, 0.25f}, 0.25f, -90, 90, kStroke),
                          Seg({0.02f, 0}, {-0.27f, 0}), Seg({0, 0}, {0.28f, -0.5f})});
    case 'T':
      return SparseUnion({Seg({-0.3f, 0.5f}, {0.3f, 0.5f}), Seg({0, 0.5f}, {0, -0.5f})});
    case 'X':
      return SparseUnion(
          {Seg({-0.28f, 0.5f}, {0.28f, -0.5f}), Seg({-0.28f, -0.5f}, {0.28f, 0.5f})});
    default:
      // A character without a case gets only a stroke of no length, so a word with a new letter
      // needs a case here first.
      return Seg({0, 0}, {0, 0});
  }
}

// The word centred on the origin, slightly tilted for pace.
Shape Word(std::string_view text) {
  std::vector<Shape> letters;
  // Half the span between the outer centres, to the left: COOL gives -0.5 * 0.94 * 3 = -1.41, so
  // its letters sit at -1.41, -0.47, 0.47 and 1.41. The text must not be empty, as size() - 1 is
  // unsigned and would wrap.
  float start = -0.5f * kAdvance * static_cast<float>(text.size() - 1);
  for (size_t i = 0; i < text.size(); ++i) {
    letters.push_back(Translate(Letter(text[i]), {start + kAdvance * static_cast<float>(i), 0}));
  }
  // Tilting after the union turns the whole line about the origin; tilting the letters one by one
  // would leave them on a level baseline.
  return Rotate(SparseUnion(std::move(letters)), kTiltDegrees);
}

engine::Image Paint(std::string_view text, uint32_t colour) {
  Canvas canvas(kPraiseWidth, kPraiseHeight);
  // Room for the stroke, outline, rim and shadow around the letters.
  constexpr float kPad = 0.55f;
  float wordWidth = kAdvance * static_cast<float>(text.size() - 1) + 0.6f + 2 * kPad;
  float wordHeight = 1 + 2 * kPad;
  View view;
  view.centreX = kPraiseWidth * 0.5f;
  view.centreY = kPraiseHeight * 0.5f;
  // The tighter direction wins. GREAT is 5.46 by 2.1 units, so height decides at 230 / 2.1, about
  // 110 pixels per unit; EXCELLENT is 9.22 wide, so width decides at about 85.
  view.scale = std::min(kPraiseWidth / wordWidth, kPraiseHeight / wordHeight);
  Shape word = Word(text);
  Color key = Hex(colour);
  // A darker copy just below gives the letters a chunky, extruded edge.
  Layer depth{Translate(word, {0, -0.09f}), Shade(key, 0.6f), Shade(key, 0.45f), 0.3f, 0};
  Layer body = Tinted(word, key, 0.7f);
  body.top = Shade(key, 1.25f);
  body.bottom = Shade(key, 0.85f);
  StickerStyle style;
  style.outlineWidth = 0.07f;
  style.rim = Color::white();
  style.rimWidth = 0.09f;
  style.shadowOffset = {0.03f, -0.1f};
  style.shadowAlpha = 0.45f;
  PaintSticker(canvas, view, {depth, body}, style);
  return canvas.ToImage();
}

}  // namespace

namespace {

// The name labels the slot, while the text is what gets drawn and may use only the capitals Letter
// has cases for.
struct Praise {
  const char* name;
  const char* text;
  uint32_t colour;
};
constexpr Praise kWords[] = {{"Perfect", "PERFECT", 0xFF3DA5},
                             {"Great", "GREAT", 0x2FB8FF},
                             {"Excellent", "EXCELLENT", 0xA64DFF},
                             {"Cool", "COOL", 0x2FD66B},
                             {"Good", "GOOD", 0xFFB415}};

}  // namespace

std::vector<NamedImage> GeneratePraiseWords() {
  std::vector<engine::Image> pictures = PaintPraiseWords();
  std::vector<NamedImage> words = PraiseWordSlots();
  // Both lists walk kWords in order, so they have equal length and index i is the same word in
  // each.
  for (size_t i = 0; i < words.size(); ++i)
    words[i].image = std::move(pictures[i]);
  return words;
}

std::vector<NamedImage> PraiseWordSlots() {
  std::vector<NamedImage> slots;
  for (const Praise& w : kWords)
    slots.push_back({w.name, {}});
  return slots;
}

std::vector<engine::Image> PaintPraiseWords() {
  // One word at a time: each paints on a wide canvas of its own.
  std::vector<engine::Image> pictures;
  for (const Praise& w : kWords)
    pictures.push_back(Paint(w.text, w.colour));
  return pictures;
}

}  // namespace art
