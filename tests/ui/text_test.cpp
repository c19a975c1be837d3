// Measuring and wrapping text with the default TrueType font.
#include "engine/ui/text.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/text_layout.hpp"
#include "json/log_capture.hpp"
#include "ui_fixture.hpp"

namespace uitest {
namespace {

using engine::ui::Text;
using engine::ui::WrapText;

// Label tests run on the fixture's renderer, because wrapping and measuring both need a real font.
class TextLayout : public UiFixture {
 protected:
  // Base class members are constructed first, so the renderer exists by the time this reference
  // binds. The default font must exist too, since the pointer is dereferenced unchecked.
  engine::Font& font = *renderer.DefaultFont();
  // Measures the text as a single unwrapped line. The default of 40 has to equal a Text's own
  // starting font size, because several tests compare the two without setting fontSize.
  float Width(const std::string& s, float size = 40) const {
    return font.LineWidth(engine::DecodeUtf8(s), size);
  }
  Text& MakeText(const std::string& s, Vector2 size) {
    RectTransform& r = Make("Label", {.sizeDelta = size});
    Text& t = r.gameObject().AddComponent<Text>();
    t.text = s;
    return t;
  }
};

TEST_F(TextLayout, WrapsAtSpacesAndSplitsOverlongWords) {
  // The extra unit keeps rounding from pushing an exact fit onto the next line, yet leaves no room
  // for a third word.
  const float twoWords = Width("aaa bbb") + 1;
  struct Case {
    const char* text;
    float maxWidth;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaa bbb ccc", twoWords, {"aaa bbb", "ccc"}},
      {"aaa   bbb ccc", Width("bbb") + 1, {"aaa", "bbb", "ccc"}},  // blanks go at the breaks
      {"aaa bbb\nccc", 0, {"aaa bbb", "ccc"}},                     // line breaks always break
      {"aaa bbb ccc", 0, {"aaa bbb ccc"}},
      {"", twoWords, {""}},
  };
  for (const Case& c : cases) {
    // A maxWidth of 0 turns wrapping off, leaving only explicit line breaks. Empty text still
    // gives one empty line.
    EXPECT_EQ(WrapText(font, c.text, 40, c.maxWidth), c.lines) << c.text;
  }
  // A word wider than the line is cut between characters, losing none.
  const std::string word = "TILEFALLTILEFALL";
  const float narrow = Width("TILEF") + 1;
  std::vector<std::string> pieces = WrapText(font, word, 40, narrow);
  ASSERT_GT(pieces.size(), 2u);
  std::string joined;
  for (const std::string& p : pieces) {
    EXPECT_LE(Width(p), narrow) << p;
    EXPECT_FALSE(p.empty());
    joined += p;
  }
  // Equality also rules out added characters, such as a hyphen at a cut.
  EXPECT_EQ(joined, word);
}

TEST_F(TextLayout, MeasuresInReferenceUnits) {
  Text& t = MakeText("LEVEL 12", {1000, 200});
  t.fontSize = 40;
  Vector2 small = t.preferredSize();
  t.fontSize = 80;
  Vector2 big = t.preferredSize();
  EXPECT_GT(small.x, 0);
  EXPECT_NEAR(big.x, 2 * small.x, 0.5f);
  EXPECT_NEAR(big.y, 2 * small.y, 0.5f);
  // Descent is subtracted, so it counts as negative below the baseline. Line spacing has no part
  // in the height of a single line.
  EXPECT_NEAR(small.y, font.Ascent(40) - font.Descent(40), 1e-3f);
  t.text = "";
  EXPECT_EQ(t.preferredSize(), Vector2(0, 0));
}

TEST_F(TextLayout, WrapsAtTheRectangleWidthAndTruncatesItsHeight) {
  Text& t = MakeText("one two three four five six", {Width("one two three") + 2, 1000});
  std::vector<std::string> lines = t.Lines();
  EXPECT_EQ(lines, (std::vector<std::string>{"one two three", "four five six"}));
  float lineHeight = font.LineHeight(40);
  // Two lines take one ascent-to-descent box plus one line advance, not two full line heights.
  EXPECT_NEAR(t.preferredHeight(), font.Ascent(40) - font.Descent(40) + lineHeight, 1e-3f);
  EXPECT_LE(t.renderedSize().x, t.rectTransform()->rect().width);

  // Wrapping at this width gives several lines, while the height has room for just one.
  t.rectTransform()->SetSizeDelta({Width("one") + 2, font.Ascent(40) - font.Descent(40) + 1});
  t.verticalOverflow = engine::ui::VerticalWrapMode::Truncate;
  EXPECT_EQ(t.Lines(), (std::vector<std::string>{"one"}));  // the rest does not fit
  // Without wrapping, all six words form one line, which fits the height, so truncation drops
  // nothing.
  t.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  EXPECT_EQ(t.Lines(), (std::vector<std::string>{"one two three four five six"}));
}

// Each change, made after the lines were laid out once, gives the lines and size that a
// label set up that way from the start gives.
TEST_F(TextLayout, LaidOutLinesFollowEveryChange) {
  const float narrow = Width("one two") + 2;
  struct Case {
    const char* name;
    // A plain function pointer cannot hold captures, so the width is passed in.
    void (*apply)(Text&, float narrow);
  };
  const Case cases[] = {
      {"text", [](Text& t, float) { t.text = "one two three four five six seven"; }},
      {"font size", [](Text& t, float) { t.fontSize = 20; }},
      {"line spacing with truncation",
       [](Text& t, float) {
         t.verticalOverflow = engine::ui::VerticalWrapMode::Truncate;
         // Wider spacing moves the later lines down, where truncation tests them against the
         // label's height of 120.
         t.lineSpacing = 3;
       }},
      {"rectangle width",
       [](Text& t, float n) {
         // The label stretches across its holder, so the delta adds to the holder's width: n + 2n
         // = 3n.
         t.rectTransform()->SetSizeDelta({n * 2, 120});
       }},
      {"rectangle height with truncation",
       [](Text& t, float) {
         t.verticalOverflow = engine::ui::VerticalWrapMode::Truncate;
         t.rectTransform()->SetSizeDelta({t.rectTransform()->rect().width, 50});
       }},
      {"no wrapping",
       [](Text& t, float) { t.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow; }},
      {"parent width",
       [](Text& t, float n) {
         // Only the holder is resized. The label's width delta is 0, so it becomes 3n wide through
         // its anchors.
         t.rectTransform()->parentRect()->SetSizeDelta({n * 3, 400});
       }},
  };
  // A label across the top of a holder, in a holder as narrow as two words.
  auto makeLabel = [&](const std::string& name) -> Text& {
    RectTransform& holder = Make(name + " holder", {.sizeDelta = {narrow, 400}});
    RectTransform& label =
        Make(name + " label",
             {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 120}},
             &holder);
    Text& t = label.gameObject().AddComponent<Text>();
    t.text = "one two three four";
    return t;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text& kept = makeLabel("Kept");
    // Reading the lines here forces a first layout, which the change must then replace.
    const std::vector<std::string> before = kept.Lines();
    const Vector2 beforeSize = kept.renderedSize();
    Frame();  // drawn once with the first layout
    c.apply(kept, narrow);
    Frame();

    Text& fresh = makeLabel("Fresh");
    c.apply(fresh, narrow);

    EXPECT_EQ(kept.Lines(), fresh.Lines());
    EXPECT_EQ(kept.renderedSize(), fresh.renderedSize());
    // Guards against a change with no effect, for which the comparisons with the fresh label would
    // pass without proving anything.
    EXPECT_TRUE(kept.Lines() != before || kept.renderedSize() != beforeSize)
        << "the change shows in the layout";
    // Hiding the holders takes their labels along, so they stay out of the frames of later cases.
    kept.rectTransform()->parentRect()->gameObject().SetActive(false);
    fresh.rectTransform()->parentRect()->gameObject().SetActive(false);
  }
}

TEST_F(TextLayout, AlignmentPoints) {
  using engine::ui::TextAnchor;
  // Points are fractions of the rectangle with y running upwards, as for anchors, so the upper
  // left is (0, 1).
  EXPECT_EQ(engine::ui::AlignmentPoint(TextAnchor::UpperLeft), Vector2(0, 1));
  EXPECT_EQ(engine::ui::AlignmentPoint(TextAnchor::MiddleCenter), Vector2(0.5f, 0.5f));
  EXPECT_EQ(engine::ui::AlignmentPoint(TextAnchor::LowerRight), Vector2(1, 0));
  EXPECT_EQ(engine::ui::AlignmentPoint(TextAnchor::UpperRight), Vector2(1, 1));
}

// Built without the fixture, whose font member needs a renderer. The capture starts before the
// engine, so the single expected line also means that setup logs nothing.
TEST(TextWithoutRenderer, LogsOnceAndMeasuresNothing) {
  LogCapture log;
  engine::Engine engine;
  auto& canvas = engine.CreateObject("Canvas").AddComponent<engine::ui::Canvas>();
  RectTransform& r = engine::ui::CreateUiObject(engine, "Label", &canvas.transform());
  Text& t = r.gameObject().AddComponent<Text>();
  t.text = "HELLO";
  EXPECT_EQ(t.preferredSize(), Vector2(0, 0));
  // No lines at all, unlike empty text with a font, which wraps to one empty line.
  EXPECT_TRUE(t.Lines().empty());
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace uitest
