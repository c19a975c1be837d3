// What the UI hands the renderer's overlay: fills, opacity through groups, draw order,
// slices and the press feedback; and tweens on UI values.
#include <algorithm>

#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "json/log_capture.hpp"
#include "ui_fixture.hpp"

namespace uitest {
namespace {

using engine::OverlayVertex;
using engine::ui::Image;

struct Span {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

class Drawing : public UiFixture {
 protected:
  std::vector<OverlayVertex> Vertices() {
    engine::OverlayGeometry g;
    renderer.overlay().Build(g, [](engine::Font&) { return engine::Texture{}; });
    return g.vertices;
  }
  static Span SpanOf(const std::vector<OverlayVertex>& v, size_t from = 0, size_t to = SIZE_MAX) {
    Span s;
    for (size_t i = from; i < std::min(to, v.size()); ++i) {
      s.x0 = std::min(s.x0, v[i].x);
      s.x1 = std::max(s.x1, v[i].x);
      s.y0 = std::min(s.y0, v[i].y);
      s.y1 = std::max(s.y1, v[i].y);
    }
    return s;
  }
  // A 400 x 200 image at the canvas centre: screen 170..370 x 430..530.
  Image& MakeImage(const std::string& name = "Image", RectTransform* parent = nullptr) {
    RectTransform& r = Make(name, {.sizeDelta = {400, 200}}, parent);
    return r.gameObject().AddComponent<Image>();
  }
};

TEST_F(Drawing, FillsPartOfTheRectangle) {
  struct Case {
    engine::FillMethod method;
    int origin;
    float amount;
    Span span;
  } cases[] = {
      {engine::FillMethod::Horizontal, 0, 0.5f, {170, 430, 270, 530}},
      {engine::FillMethod::Horizontal, 1, 0.25f, {320, 430, 370, 530}},
      {engine::FillMethod::Vertical, 0, 0.5f, {170, 430, 370, 480}},
      {engine::FillMethod::Radial360, 0, 0.25f, {170, 430, 270, 480}},  // bottom, clockwise
  };
  Image& image = MakeImage();
  image.type = engine::ui::ImageType::Filled;
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    Frame();
    Span s = SpanOf(Vertices());
    EXPECT_NEAR(s.x0, c.span.x0, 1e-2f);
    EXPECT_NEAR(s.y0, c.span.y0, 1e-2f);
    EXPECT_NEAR(s.x1, c.span.x1, 1e-2f);
    EXPECT_NEAR(s.y1, c.span.y1, 1e-2f);
  }
  image.SetFillAmount(0);
  Frame();
  EXPECT_TRUE(Vertices().empty());
  image.SetFillAmount(3);
  EXPECT_EQ(image.fillAmount(), 1);
}

TEST_F(Drawing, GroupsMultiplyOpacityAndHiddenObjectsDrawNothing) {
  RectTransform& panel = Make("Panel", {.sizeDelta = {800, 800}});
  auto& group = panel.gameObject().AddComponent<engine::ui::CanvasGroup>();
  group.alpha = 0.5f;
  Image& image = MakeImage("Image", &panel);
  image.color = {1, 0, 0, 0.5f};
  Frame();
  std::vector<OverlayVertex> v = Vertices();
  ASSERT_FALSE(v.empty());
  EXPECT_NEAR(v[0].a, 0.25f, 1e-4f);
  EXPECT_NEAR(v[0].r, 0.25f, 1e-4f);  // premultiplied

  RectTransform& inner = Make("Inner", {}, &panel);
  auto& own = inner.gameObject().AddComponent<engine::ui::CanvasGroup>();
  own.ignoreParentGroups = true;
  inner.gameObject().AddComponent<Image>();
  group.alpha = 0;
  Frame();
  v = Vertices();
  ASSERT_EQ(v.size(), 6u);  // only the group that ignores its parents shows
  EXPECT_NEAR(v[0].a, 1, 1e-4f);

  group.alpha = 1;
  panel.gameObject().SetActive(false);
  Frame();
  EXPECT_TRUE(Vertices().empty());
}

TEST_F(Drawing, LaterSiblingsDrawLater) {
  Image& first = MakeImage("First");
  first.color = {1, 0, 0, 1};
  Image& second = MakeImage("Second");
  second.color = {0, 0, 1, 1};
  Frame();
  std::vector<OverlayVertex> v = Vertices();
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0].r, 1);
  EXPECT_EQ(v[6].b, 1);
  second.transform().SetAsFirstSibling();
  Frame();
  v = Vertices();
  EXPECT_EQ(v[0].b, 1);
  EXPECT_EQ(v[6].r, 1);
}

TEST_F(Drawing, SlicedEdgesKeepTheirSize) {
  Image& image = MakeImage();
  image.sprite = engine::Texture{3, 128, 128};
  image.type = engine::ui::ImageType::Sliced;
  image.border = {40, 40, 40, 40};
  Frame();
  std::vector<OverlayVertex> v = Vertices();
  ASSERT_EQ(v.size(), 9u * 6u);
  Span corner = SpanOf(v, 0, 6);  // bottom-left patch: 40 units = 20 pixels
  EXPECT_NEAR(corner.x1 - corner.x0, 20, 1e-3f);
  EXPECT_NEAR(corner.y1 - corner.y0, 20, 1e-3f);
  Span middle = SpanOf(v, 4 * 6, 5 * 6);
  EXPECT_NEAR(middle.x1 - middle.x0, 200 - 40, 1e-3f);
  // Filled part way: the rounded end keeps its shape and the fill cuts the slices.
  image.type = engine::ui::ImageType::Filled;
  image.fillMethod = engine::FillMethod::Horizontal;
  image.SetFillAmount(0.5f);
  Frame();
  v = Vertices();
  ASSERT_EQ(v.size(), 6u * 6u);  // the right-hand column is cut away
  Span left = SpanOf(v);
  EXPECT_NEAR(left.x1 - left.x0, 100, 1e-3f);
  Span cornerAgain = SpanOf(v, 0, 6);
  EXPECT_NEAR(cornerAgain.x1 - cornerAgain.x0, 20, 1e-3f);
  image.type = engine::ui::ImageType::Sliced;
  {
    LogCapture log;  // a border wider than the picture: drawn whole, said once
    image.border = {100, 40, 100, 40};
    Frame();
    Frame();
    EXPECT_EQ(Vertices().size(), 6u);
    EXPECT_EQ(log.lines.size(), 1u);
    image.border = {40, 40, 40, 40};
  }
  // Too small for both borders: they shrink and still meet.
  image.rectTransform()->SetSizeDelta({40, 40});
  Frame();
  Span all = SpanOf(Vertices());
  EXPECT_NEAR(all.x1 - all.x0, 20, 1e-3f);
}

// The nine patches of a sliced image tile its rectangle without gaps or overlaps; the
// corners keep the border's size (over the pixels-per-unit multiplier) on every shape,
// or shrink together when the rectangle is smaller than both borders; each patch shows
// the part of the picture between the border lines.
TEST_F(Drawing, SlicedPatchesTileTheRectangle) {
  struct Case {
    const char* name;
    Vector2 size;    // reference units; the canvas draws them at half size
    float perUnit;   // pixels-per-unit multiplier
    Vector2 corner;  // expected corner patch in screen pixels
    size_t columns, rows;
  } cases[] = {
      {"wide button", {520, 170}, 0.5f, {40, 40}, 3, 3},
      {"tall bar", {200, 900}, 0.5f, {40, 40}, 3, 3},
      {"narrower than its two borders: no middle column", {120, 900}, 0.5f, {30, 40}, 2, 3},
      {"square", {400, 400}, 1, {20, 20}, 3, 3},
      {"smaller than the borders: corners only", {60, 60}, 1, {15, 15}, 2, 2},
      {"long thin line", {1000, 80}, 0.5f, {40, 20}, 3, 2},
  };
  Image& image = MakeImage();
  image.sprite = engine::Texture{3, 128, 128};
  image.type = engine::ui::ImageType::Sliced;
  image.border = {40, 40, 40, 40};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.rectTransform()->SetSizeDelta(c.size);
    image.pixelsPerUnitMultiplier = c.perUnit;
    Frame();
    std::vector<OverlayVertex> v = Vertices();
    ASSERT_EQ(v.size(), c.columns * c.rows * 6u);
    Span all = SpanOf(v);
    EXPECT_NEAR(all.x1 - all.x0, c.size.x / 2, 1e-3f);
    EXPECT_NEAR(all.y1 - all.y0, c.size.y / 2, 1e-3f);
    float area = 0;
    std::vector<Span> patches;
    for (size_t p = 0; p < c.columns * c.rows; ++p) {
      Span s = SpanOf(v, p * 6, p * 6 + 6);
      area += (s.x1 - s.x0) * (s.y1 - s.y0);
      patches.push_back(s);
    }
    EXPECT_NEAR(area, c.size.x * c.size.y / 4, 0.5f) << "no gaps, no overlaps";
    // Patches in a row meet edge to edge, and so do the rows.
    for (size_t row = 0; row < c.rows; ++row) {
      for (size_t col = 0; col + 1 < c.columns; ++col) {
        EXPECT_NEAR(patches[row * c.columns + col].x1, patches[row * c.columns + col + 1].x0,
                    1e-3f);
      }
      if (row + 1 < c.rows) {
        EXPECT_NEAR(patches[row * c.columns].y1, patches[(row + 1) * c.columns].y0, 1e-3f);
      }
    }
    const size_t last = c.columns * c.rows - 1;
    for (size_t corner : {size_t{0}, c.columns - 1, last - (c.columns - 1), last}) {
      EXPECT_NEAR(patches[corner].x1 - patches[corner].x0, c.corner.x, 1e-3f) << corner;
      EXPECT_NEAR(patches[corner].y1 - patches[corner].y0, c.corner.y, 1e-3f) << corner;
    }
    // The bottom-left corner shows the picture's left 40 pixels, however small it is drawn.
    float u0 = 1e9f, u1 = -1e9f;
    for (size_t i = 0; i < 6; ++i) {
      u0 = std::min(u0, v[i].u);
      u1 = std::max(u1, v[i].u);
    }
    EXPECT_NEAR(u0, 0, 1e-5f);
    EXPECT_NEAR(u1, 40.0f / 128, 1e-5f);
  }
}

TEST_F(Drawing, PressedButtonDrawsSmallerAboutItsPivot) {
  int clicks = 0;
  engine::ui::Button& button = MakeButton("Button", {0, 0}, {400, 200}, &clicks);
  RectTransform& label = Make("Label", {.anchored = {100, 0}, .sizeDelta = {100, 100}},
                              button.GetComponent<RectTransform>());
  label.gameObject().AddComponent<Image>();
  Frame();
  Span normal = SpanOf(Vertices(), 0, 6);
  Down(Screen({0, 0}));
  std::vector<OverlayVertex> v = Vertices();
  Span pressed = SpanOf(v, 0, 6);
  const float k = button.pressedScale;
  EXPECT_NEAR(pressed.x1 - pressed.x0, (normal.x1 - normal.x0) * k, 1e-2f);
  EXPECT_NEAR((pressed.x0 + pressed.x1) / 2, 270, 1e-2f);
  Span child = SpanOf(v, 6, 12);  // the child moves in towards the pivot too
  EXPECT_NEAR((child.x0 + child.x1) / 2, 270 + 50 * k, 1e-2f);
  EXPECT_NEAR(v[0].r, button.colors.pressedColor.r, 1e-4f);
  Up(Screen({0, 0}));
  Span after = SpanOf(Vertices(), 0, 6);
  EXPECT_NEAR(after.x1 - after.x0, normal.x1 - normal.x0, 1e-3f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Drawing, TextOutlineAddsALayer) {
  RectTransform& r = Make("Label", {.sizeDelta = {600, 100}});
  auto& text = r.gameObject().AddComponent<engine::ui::Text>();
  text.text = "GO";
  Frame();
  size_t plain = Vertices().size();
  EXPECT_EQ(plain, 2u * 6u);  // two glyphs
  text.outlineWidth = 3;
  Frame();
  EXPECT_EQ(Vertices().size(), 2 * plain);
  text.shadowOffset = {4, -4};
  Frame();
  EXPECT_EQ(Vertices().size(), 3 * plain);
}

TEST_F(Drawing, TweensAnimateUiValues) {
  Image& image = MakeImage();
  image.type = engine::ui::ImageType::Filled;
  image.SetFillAmount(0);
  RectTransform& rect = *image.rectTransform();
  auto& group = rect.gameObject().AddComponent<engine::ui::CanvasGroup>();
  engine::tween::Fill(image, 1, 0.5f);
  engine::tween::Fade(image, 0.2f, 0.5f);
  engine::tween::Fade(group, 0.5f, 0.5f);
  engine::tween::MoveAnchored(rect, {100, -40}, 0.5f);
  engine::tween::Scale(rect.transform(), 0.5f, 0.5f);
  engine::tween::RotateLocalEuler(rect.transform(), {0, 0, 90}, 0.5f);
  Frames(40);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1);
  EXPECT_FLOAT_EQ(image.color.a, 0.2f);
  EXPECT_FLOAT_EQ(group.alpha, 0.5f);
  EXPECT_EQ(rect.anchoredPosition(), Vector2(100, -40));
  EXPECT_NEAR(rect.position().x, 270 + 50, 1e-3f);
  EXPECT_NEAR(rect.rotation(), 90, 1e-2f);
  Rect w = rect.worldRect();  // 400 x 200 at half size, turned: 50 x 100 pixels
  EXPECT_NEAR(w.width, 50, 1e-2f);
  EXPECT_NEAR(w.height, 100, 1e-2f);
}

}  // namespace
}  // namespace uitest
