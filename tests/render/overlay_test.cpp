/*
 * Tests overlay geometry and font handling without drawing: partial fills, rectangles and text
 * turned into vertices and batches, text measuring, glyph baking and UTF-8 decoding. The overlay
 * tests put rectangles or text into an Overlay, pass it to the local Build helper and inspect the
 * vertices that come back. A test that draws again on the same Overlay calls Clear first. The
 * tests that need a real font share one loaded for their suite and skip themselves if it is
 * absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/font.hpp"
#include "engine/render/overlay.hpp"
#include "render_fixture.hpp"

namespace {

using engine::FillMethod;
using engine::Vector2;

// Shoelace formula: the signed cross products of neighbouring points add up to twice the area. For
// the unit square the sum is 2, giving 1. The absolute value makes the winding direction
// irrelevant, and an empty polygon gives 0.
float Area(const std::vector<Vector2>& poly) {
  float a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2& p = poly[i];
    // The remainder wraps the last point round to the first and closes the outline.
    const Vector2& q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::abs(a) * 0.5f;
}

// A fill setting with the area it should cover in the unit square, where y grows upwards.
struct FillCase {
  FillMethod fill;
  float amount;
  int origin;
  bool clockwise;
  float area;
  // Every point of the filled part lies in this box of the unit square.
  float minX, minY, maxX, maxY;
};

class Fill : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fill, CoversTheRightPart) {
  const FillCase& c = GetParam();
  auto poly = engine::FillPolygon(c.fill, c.amount, c.origin, c.clockwise);
  // The area alone would not tell which side was filled; the bounds checked below settle that.
  EXPECT_NEAR(Area(poly), c.area, 1e-4);
  for (Vector2 p : poly) {
    EXPECT_GE(p.x, c.minX - 1e-5f);
    EXPECT_GE(p.y, c.minY - 1e-5f);
    EXPECT_LE(p.x, c.maxX + 1e-5f);
    EXPECT_LE(p.y, c.maxY + 1e-5f);
  }
}

// For the radial fills origin 0 is the bottom, 1 the right and 2 the top. An eighth from the
// right, counterclockwise, is the triangle (0.5, 0.5), (1, 0.5), (1, 1) with area 0.125.
// FillMethod::None ignores the amount, and 1.7 counts as a full fill.
INSTANTIATE_TEST_SUITE_P(
    Methods, Fill,
    ::testing::Values(FillCase{FillMethod::None, 0.3f, 0, true, 1, 0, 0, 1, 1},
                      FillCase{FillMethod::Horizontal, 0.3f, 0, true, 0.3f, 0, 0, 0.3f, 1},
                      FillCase{FillMethod::Horizontal, 0.3f, 1, true, 0.3f, 0.7f, 0, 1, 1},
                      FillCase{FillMethod::Vertical, 0.25f, 1, true, 0.25f, 0, 0.75f, 1, 1},
                      FillCase{FillMethod::Horizontal, 1.7f, 0, true, 1, 0, 0, 1, 1},
                      // From the bottom, clockwise on screen: towards the left first.
                      FillCase{FillMethod::Radial360, 0.25f, 0, true, 0.25f, 0, 0, 0.5f, 0.5f},
                      FillCase{FillMethod::Radial360, 0.25f, 0, false, 0.25f, 0.5f, 0, 1, 0.5f},
                      FillCase{FillMethod::Radial360, 0.5f, 2, true, 0.5f, 0.5f, 0, 1, 1},
                      FillCase{FillMethod::Radial360, 0.125f, 1, false, 0.125f, 0.5f, 0.5f, 1, 1},
                      FillCase{FillMethod::Radial360, 0.875f, 3, true, 0.875f, 0, 0, 1, 1}));

TEST(FillEmpty, NothingIsDrawnAtZero) {
  for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
    EXPECT_TRUE(engine::FillPolygon(m, 0, 0, true).empty());
    // A negative amount counts as zero, and the result is an empty list, not a polygon without
    // area.
    EXPECT_TRUE(engine::FillPolygon(m, -1, 0, true).empty());
  }
}

// Answers every font with the same texture handle, so text can be laid out without uploading an
// atlas.
engine::OverlayGeometry Build(engine::Overlay& o) {
  engine::OverlayGeometry g;
  o.Build(g, [](engine::Font&) { return engine::Texture{99, 1024, 1024}; });
  return g;
}

TEST(OverlayRects, TurnAboutThePivotAndMapThePictureUpright) {
  engine::Overlay o;
  engine::OverlayRect r;
  r.position = {100, 200};
  r.size = {80, 20};
  r.pivot = {0, 0};
  // A quarter turn counterclockwise about the lower left corner takes local (x, y) to (-y, x). The
  // 80 by 20 rectangle at (100, 200) then spans x from 80 to 100 and y from 200 to 280, with its
  // top edge at x = 80.
  r.rotation = 90;
  r.uv = {0.25f, 0.5f, 0.75f, 1};
  o.DrawRect(r);
  engine::OverlayGeometry g = Build(o);
  ASSERT_EQ(g.vertices.size(), 6u);
  float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const engine::OverlayVertex& v : g.vertices) {
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    // The rectangle's own top edge (local y = 20) carries the picture's top row (v0).
    float localY = v.x < 100 - 10 ? 20.0f : 0.0f;
    // Picture rows count downwards, so the upper edge takes the smaller v of 0.5 and the lower
    // edge takes 1.
    EXPECT_NEAR(v.v, localY > 0 ? 0.5f : 1.0f, 1e-5);
  }
  EXPECT_NEAR(minX, 80, 1e-3);
  EXPECT_NEAR(maxX, 100, 1e-3);
  EXPECT_NEAR(minY, 200, 1e-3);
  EXPECT_NEAR(maxY, 280, 1e-3);
}

TEST(OverlayRects, BatchesSplitOnTextureAndClip) {
  engine::Overlay o;
  engine::OverlayRect r;
  r.size = {10, 10};
  r.texture = {1, 1, 1};
  o.DrawRect(r);
  o.DrawRect(r);
  r.texture = {2, 1, 1};
  o.DrawRect(r);
  // The texture stays the same, so the third batch comes from the clip alone.
  o.SetClip(engine::ScreenRect{0, 0, 50, 50});
  o.DrawRect(r);
  r.color.a = 0;
  o.DrawRect(r);  // invisible: no triangles
  engine::OverlayGeometry g = Build(o);
  ASSERT_EQ(g.batches.size(), 3u);
  // Two rectangles of 6 vertices share the first batch. With the two later ones that makes 24, and
  // the transparent one adds none.
  EXPECT_EQ(g.batches[0].count, 12u);
  EXPECT_EQ(g.batches[1].texture.id, 2u);
  EXPECT_FALSE(g.batches[1].clip.has_value());
  EXPECT_TRUE(g.batches[2].clip.has_value());
  EXPECT_EQ(g.vertices.size(), 24u);
  o.Clear();
  EXPECT_TRUE(Build(o).vertices.empty());
}

TEST(OverlayRects, ColoursArePremultiplied) {
  engine::Overlay o;
  engine::OverlayRect r;
  r.size = {10, 10};
  r.color = {1, 0.5f, 0, 0.5f};
  o.DrawRect(r);
  engine::OverlayGeometry g = Build(o);
  const engine::OverlayVertex& v = g.vertices.at(0);
  // Red, green and blue are multiplied by alpha, so green becomes 0.5 * 0.5 = 0.25, while alpha
  // itself is kept.
  EXPECT_FLOAT_EQ(v.r, 0.5f);
  EXPECT_FLOAT_EQ(v.g, 0.25f);
  EXPECT_FLOAT_EQ(v.a, 0.5f);
}

class FontTest : public ::testing::Test {
 protected:
  // The suite owns the font through a plain static pointer, so the smart pointer gives it up here
  // and TearDownTestSuite deletes it. A failed load leaves null.
  static void SetUpTestSuite() { font = engine::Font::Load(engine::kDefaultFontPath).release(); }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  void SetUp() override {
    if (!font) GTEST_SKIP() << "no DejaVu font on this machine";
  }
  static engine::Font* font;
};
engine::Font* FontTest::font = nullptr;

TEST_F(FontTest, MeasuresWidthByLettersAndHeightByLines) {
  Vector2 one = font->Measure("HELLO", 40);
  EXPECT_GT(one.x, font->Measure("HELL", 40).x);
  EXPECT_NEAR(font->Measure("HELLO", 80).x, one.x * 2, 0.01f);
  // The descent is subtracted because it is negative below the baseline, so the height covers both
  // parts.
  EXPECT_NEAR(one.y, font->Ascent(40) - font->Descent(40), 1e-3);
  Vector2 two = font->Measure("HELLO\nHI", 40);
  EXPECT_NEAR(two.x, one.x, 1e-3) << "the widest line";
  EXPECT_NEAR(two.y, one.y + font->LineHeight(40), 1e-3);
  EXPECT_LT(font->Measure("AV", 40).x, font->Measure("A", 40).x + font->Measure("V", 40).x)
      << "kerning pulls A and V together";
}

TEST_F(FontTest, TextQuadsPerVisibleGlyphAndLayer) {
  engine::Overlay o;
  engine::TextStyle plain;
  o.DrawText(*font, "A B", {0, 0}, plain);
  EXPECT_EQ(Build(o).vertices.size(), 2u * 6) << "the blank draws nothing";
  o.Clear();
  engine::TextStyle fancy;
  fancy.outlineWidth = 3;
  fancy.shadowOffset = {2, -2};
  o.DrawText(*font, "AB", {0, 0}, fancy);
  engine::OverlayGeometry g = Build(o);
  // Shadow, outline and letters are three layers of two glyphs with 6 vertices each, 36 in all.
  EXPECT_EQ(g.vertices.size(), 3u * 2 * 6);
  // A lower threshold accepts more of the distance field around the letter, which makes the shape
  // wider than the plain letter at 0.5.
  EXPECT_LT(g.vertices.front().threshold, 0.5f) << "the shadow of an outlined text is as wide";
  EXPECT_FLOAT_EQ(g.vertices.back().threshold, 0.5f) << "the letters themselves come last";
}

TEST_F(FontTest, TheAnchorPlacesTheTextBox) {
  engine::Overlay o;
  engine::TextStyle st;
  st.size = 50;
  st.anchor = {0, 0};
  o.DrawText(*font, "Tg", {300, 400}, st);
  float minX = 1e9, minY = 1e9;
  for (const engine::OverlayVertex& v : Build(o).vertices) {
    minX = std::min(minX, v.x);
    minY = std::min(minY, v.y);
  }
  // Glyph pictures carry a margin of distance field around the letter.
  float margin = 8 * 50 / engine::Font::kBaseSize + 1;
  // The quads may stick out of the text box by the margin, which grows with the text size; the 1
  // on top allows for rounding.
  EXPECT_NEAR(minX, 300, margin);
  EXPECT_NEAR(minY, 400, margin);
  // Now the upper right corner of the text box sits on the point, so the text must lie to its left
  // and below it.
  st.anchor = {1, 1};
  o.Clear();
  o.DrawText(*font, "Tg", {300, 400}, st);
  for (const engine::OverlayVertex& v : Build(o).vertices) {
    EXPECT_LT(v.x, 300 + margin);
    EXPECT_LT(v.y, 400 + margin);
  }
}

TEST_F(FontTest, GlyphsAreBakedOnceIntoTheAtlas) {
  uint32_t version = font->atlasVersion();
  const engine::Font::Glyph& g = font->GetGlyph(0x00E9);  // é
  EXPECT_TRUE(g.visible);
  EXPECT_GT(g.width, 0);
  uint32_t after = font->atlasVersion();
  // The font is shared by the suite, so this glyph may have been baked before; the version need
  // not rise on the first request. After that it must not change.
  EXPECT_GE(after, version);
  font->GetGlyph(0x00E9);
  EXPECT_EQ(font->atlasVersion(), after);
  EXPECT_FALSE(font->GetGlyph(' ').visible);
  EXPECT_TRUE(font->GetGlyph(0x10FFFD).visible) << "a missing letter shows as a question mark";
}

TEST(FontLoad, BadFilesGiveNoFontAndALogLine) {
  render_test::LogWatch log;
  EXPECT_EQ(engine::Font::Load("/no/such/font.ttf"), nullptr);
  EXPECT_TRUE(log.Saw("cannot be read"));
  // Long enough not to be turned down as empty, yet not a font. All the failures give null and a
  // log line, not an exception.
  EXPECT_EQ(engine::Font::FromBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "junk"), nullptr);
  EXPECT_EQ(engine::Font::FromBytes({}, "empty"), nullptr);
  EXPECT_TRUE(log.Saw("not a TrueType font"));
}

// Encoded bytes with the code points they should decode to.
struct Utf8Case {
  std::string text;
  std::vector<uint32_t> codepoints;
};

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, Decodes) {
  EXPECT_EQ(engine::DecodeUtf8(GetParam().text), GetParam().codepoints);
}

// Broken input never stops the decoding. A stray byte gives U+FFFD and the next letter still
// follows, a cut-off sequence gives one U+FFFD per byte, and a lead byte without its continuation
// does not swallow the bracket after it.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8,
                         ::testing::Values(Utf8Case{"Ab", {'A', 'b'}}, Utf8Case{"\xC3\xA9", {0xE9}},
                                           Utf8Case{"\xE2\x82\xAC", {0x20AC}},
                                           Utf8Case{"\xF0\x9F\x98\x80", {0x1F600}},
                                           Utf8Case{"a\xFFz", {'a', 0xFFFD, 'z'}},
                                           Utf8Case{"\xE2\x82", {0xFFFD, 0xFFFD}},
                                           Utf8Case{"\xC3(", {0xFFFD, '('}}));

}  // namespace
