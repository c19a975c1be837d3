// Anchors, pivots and sizes laid out on the canvas at two window sizes; moves made
// through the Transform; reparenting; the canvas's scale.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "json/log_capture.hpp"
#include "ui_fixture.hpp"

namespace uitest {
namespace {

using engine::Vector3;

struct LayoutCase {
  const char* name;
  Layout layout;
  bool insideInsetParent;  // under a parent inset by 10% on every side
  Rect at540x960;          // world rectangle, screen pixels
  Rect at1080x1080;
};

// 540x960 scales by 0.5 (canvas 1080x1920); 1080x1080 matches half way between width
// (scale 1) and height (0.5625): 0.75, canvas 1440x1440.
const LayoutCase kLayoutCases[] = {
    {"top-left corner",
     {.anchorMin = {0, 1},
      .anchorMax = {0, 1},
      .pivot = {0, 1},
      .anchored = {20, -30},
      .sizeDelta = {200, 100}},
     false,
     {10, 895, 100, 50},
     {15, 982.5f, 150, 75}},
    {"bottom band stretched across",
     {.anchorMin = {0, 0},
      .anchorMax = {1, 0},
      .pivot = {0.5f, 0},
      .anchored = {0, 40},
      .sizeDelta = {-100, 200}},
     false,
     {25, 20, 490, 100},
     {37.5f, 30, 1005, 150}},
    {"centre with the pivot at the bottom right",
     {.pivot = {1, 0}, .sizeDelta = {300, 100}},
     false,
     {120, 480, 150, 50},
     {315, 540, 225, 75}},
    {"top-right corner of an inset parent",
     {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {100, 100}},
     true,
     {436, 814, 50, 50},
     {897, 897, 75, 75}},
};

class LayoutCases : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};
using RectLayout = UiFixture;

TEST_P(LayoutCases, FollowsTheWindowSize) {
  const LayoutCase& c = GetParam();
  RectTransform* parent = nullptr;
  if (c.insideInsetParent) {
    parent =
        &Make("Inset", {.anchorMin = {0.1f, 0.1f}, .anchorMax = {0.9f, 0.9f}, .sizeDelta = {0, 0}});
  }
  RectTransform& r = Make(c.name, c.layout, parent);
  ExpectRectNear(r.worldRect(), c.at540x960);

  renderer.Resize(1080, 1080);  // read at once, before any frame
  ExpectRectNear(r.worldRect(), c.at1080x1080);
  EXPECT_EQ(r.anchoredPosition(), c.layout.anchored);

  renderer.Resize(540, 960);
  Frame();
  ExpectRectNear(r.worldRect(), c.at540x960);
  // The Transform agrees with the rectangle: the pivot's screen point.
  Rect w = r.worldRect();
  Vector3 p = r.gameObject().transform().position();
  EXPECT_NEAR(p.x, w.x + c.layout.pivot.x * w.width, 1e-3f);
  EXPECT_NEAR(p.y, w.y + c.layout.pivot.y * w.height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutCases, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(CanvasScale, BlendsWidthAndHeightOnALogScale) {
  struct Case {
    Vector2 screen;
    float match;
    float scale;
  } cases[] = {
      {{540, 960}, 0.5f, 0.5f},    {{1080, 1080}, 0, 1},    {{1080, 1080}, 1, 0.5625f},
      {{1080, 1080}, 0.5f, 0.75f}, {{2160, 3840}, 0.3f, 2}, {{1080, 1920}, 0.5f, 1},
  };
  for (const Case& c : cases) {
    test_support::EngineWithSystems engine{1,
                                           {.systems = engine::SystemOptions::kRenderer,
                                            .screenWidth = static_cast<int>(c.screen.x),
                                            .screenHeight = static_cast<int>(c.screen.y)}};
    auto& canvas = engine.CreateObject("Canvas").AddComponent<engine::ui::Canvas>();
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    Vector2 size = canvas.GetComponent<RectTransform>()->size();
    EXPECT_NEAR(size.x * c.scale, c.screen.x, 1e-2f);
    EXPECT_NEAR(size.y * c.scale, c.screen.y, 1e-2f);
  }
}

// Expand takes the smaller of the two scales: the whole reference area fits, and the
// canvas grows along the screen's longer side, whatever the match value says.
TEST(CanvasScale, ExpandHoldsTheWholeReferenceOnEveryShape) {
  struct Case {
    Vector2 screen;
    float scale;
  } cases[] = {
      {{540, 960}, 0.5f},      {{1080, 1920}, 1},   {{960, 540}, 0.28125f},
      {{1920, 1080}, 0.5625f}, {{540, 1200}, 0.5f}, {{1080, 1080}, 0.5625f},
  };
  for (const Case& c : cases) {
    test_support::EngineWithSystems engine{1,
                                           {.systems = engine::SystemOptions::kRenderer,
                                            .screenWidth = static_cast<int>(c.screen.x),
                                            .screenHeight = static_cast<int>(c.screen.y)}};
    auto& canvas = engine.CreateObject("Canvas").AddComponent<engine::ui::Canvas>();
    canvas.screenMatchMode = engine::ui::ScreenMatchMode::Expand;
    canvas.matchWidthOrHeight = 1;  // not read in this mode
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    Vector2 size = canvas.GetComponent<RectTransform>()->size();
    EXPECT_GE(size.x, engine::ui::kReferenceResolution.x - 1e-2f);
    EXPECT_GE(size.y, engine::ui::kReferenceResolution.y - 1e-2f);
    EXPECT_NEAR(std::min(size.x - engine::ui::kReferenceResolution.x,
                         size.y - engine::ui::kReferenceResolution.y),
                0, 1e-2f)
        << "one side fits the reference exactly";
  }
}

// A three-deep stretched tree, laid out by frames, against the same tree built from
// scratch after the change: what the frames kept must match what a fresh layout gives.
struct Tree {
  RectTransform* outer;
  RectTransform* middle;
  RectTransform* inner;
};

struct LaidOutChange {
  const char* name;
  bool moves;  // the innermost rectangle lands somewhere else
  void (*apply)(Tree&, RectTransform& otherParent, engine::HeadlessRenderer&);
};

const LaidOutChange kLaidOutChanges[] = {
    {"nothing", false, [](Tree&, RectTransform&, engine::HeadlessRenderer&) {}},
    {"outer size delta", true,
     [](Tree& t, RectTransform&, engine::HeadlessRenderer&) {
       t.outer->SetSizeDelta({600, 300});
     }},
    {"outer anchors", true,
     [](Tree& t, RectTransform&, engine::HeadlessRenderer&) {
       t.outer->SetAnchors({0, 0}, {0.5f, 0.5f});
     }},
    {"outer pivot", true,
     [](Tree& t, RectTransform&, engine::HeadlessRenderer&) {
       t.outer->SetPivot({0, 0});
     }},
    {"middle size delta", true,
     [](Tree& t, RectTransform&, engine::HeadlessRenderer&) {
       t.middle->SetSizeDelta({-100, -40});
     }},
    {"outer moved through its Transform", true,
     [](Tree& t, RectTransform&, engine::HeadlessRenderer&) {
       t.outer->transform().SetLocalPosition({-120, 80, 0});
     }},
    {"middle under another parent", true,
     [](Tree& t, RectTransform& other, engine::HeadlessRenderer&) {
       t.middle->transform().SetParent(&other.transform(), false);
     }},
    {"canvas size", true,
     [](Tree&, RectTransform&, engine::HeadlessRenderer& r) { r.Resize(1080, 1080); }},
};

class LaidOutChanges : public UiFixture, public ::testing::WithParamInterface<LaidOutChange> {
 protected:
  Tree MakeTree(const std::string& name) {
    Tree t;
    t.outer = &Make(name + " outer", {.pivot = {0.25f, 0.75f}, .sizeDelta = {400, 200}});
    t.middle = &Make(name + " middle",
                     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -20}}, t.outer);
    t.inner = &Make(name + " inner",
                    {.anchorMin = {1, 0},
                     .anchorMax = {1, 1},
                     .pivot = {1, 0.5f},
                     .anchored = {-5, 0},
                     .sizeDelta = {30, -10}},
                    t.middle);
    return t;
  }
  RectTransform& MakeOtherParent(const std::string& name) {
    return Make(
        name, {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {300, 500}});
  }
  // The same change on a tree built from scratch: where its innermost rectangle lands
  // must be where the kept one did (`after`, read through its Transform). Returns the
  // fresh innermost rectangle.
  Rect ExpectLikeAFreshTree(const LaidOutChange& c, const Tree& kept, Vector3 after) {
    Tree fresh = MakeTree("Fresh");
    RectTransform& freshOther = MakeOtherParent("Fresh other");
    c.apply(fresh, freshOther, renderer);
    Frame();
    const Vector3 expected = fresh.inner->transform().position();
    EXPECT_NEAR(after.x, expected.x, 1e-3f);
    EXPECT_NEAR(after.y, expected.y, 1e-3f);
    ExpectRectNear(kept.inner->worldRect(), fresh.inner->worldRect());
    return fresh.inner->rect();
  }
};

TEST_P(LaidOutChanges, FramesMatchAFreshLayout) {
  const LaidOutChange& c = GetParam();
  Tree kept = MakeTree("Kept");
  RectTransform& keptOther = MakeOtherParent("Kept other");
  Frames(2);
  const Vector3 before = kept.inner->transform().position();
  const Rect beforeRect = kept.inner->rect();

  c.apply(kept, keptOther, renderer);
  Frame();
  // Read through the Transform first: the frame's layout pass wrote it.
  const Vector3 after = kept.inner->transform().position();

  const Rect freshRect = ExpectLikeAFreshTree(c, kept, after);
  ExpectRectNear(kept.inner->rect(), freshRect);
  const bool moved = std::abs(after.x - before.x) > 1e-3f || std::abs(after.y - before.y) > 1e-3f ||
                     !(kept.inner->rect() == beforeRect);
  EXPECT_EQ(moved, c.moves);
}

// The same changes made while the middle of the tree is hidden: frames skip hidden
// rectangles, and the tree must still come back laid out as a fresh one when shown.
TEST_P(LaidOutChanges, AHiddenSubtreeCatchesUpWhenShown) {
  const LaidOutChange& c = GetParam();
  Tree kept = MakeTree("Kept");
  RectTransform& keptOther = MakeOtherParent("Kept other");
  Frames(2);
  kept.middle->gameObject().SetActive(false);
  Frame();
  c.apply(kept, keptOther, renderer);
  Frames(2);
  kept.middle->gameObject().SetActive(true);
  Frame();
  ExpectLikeAFreshTree(c, kept, kept.inner->transform().position());
}

INSTANTIATE_TEST_SUITE_P(Changes, LaidOutChanges, ::testing::ValuesIn(kLaidOutChanges),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

TEST_F(RectLayout, TransformMoveBecomesTheAnchoredPosition) {
  // The joystick's way: put the base where the finger is, in screen pixels.
  RectTransform& r = Make("Base", {.sizeDelta = {200, 200}});
  r.gameObject().transform().SetPosition({300, 500, 0});
  EXPECT_EQ(r.anchoredPosition(), Vector2(60, 40));  // (300-270, 500-480) / 0.5
  // It now keeps that offset from its anchor when the window changes.
  renderer.Resize(1080, 1920);
  Frame();
  Vector3 p = r.position();
  EXPECT_NEAR(p.x, 540 + 60, 1e-3f);
  EXPECT_NEAR(p.y, 960 + 40, 1e-3f);
}

TEST_F(RectLayout, ReparentKeepsTheWorldPointOrTheAnchoredPosition) {
  RectTransform& a = Make(
      "A", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .sizeDelta = {400, 400}});
  RectTransform& b = Make("B", {.anchored = {100, 0}});
  RectTransform& c = Make("C", {.anchored = {100, 0}});
  Vector3 before = b.position();
  b.transform().SetParent(&a.transform(), true);
  Vector3 after = b.position();
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);

  c.transform().SetParent(&a.transform(), false);
  EXPECT_EQ(c.anchoredPosition(), Vector2(100, 0));
  // Centre of A (200, 200 from the screen corner in canvas units) plus 100 across.
  EXPECT_NEAR(c.position().x, (200 + 100) * 0.5f, 1e-3f);
  EXPECT_NEAR(c.position().y, 200 * 0.5f, 1e-3f);
}

TEST_F(RectLayout, SizeChangesReachTheChildren) {
  RectTransform& parent = Make("Parent", {.sizeDelta = {400, 200}});
  RectTransform& child = Make(
      "Child", {.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .sizeDelta = {10, 10}}, &parent);
  EXPECT_NEAR(child.position().x, 270 + 100, 1e-3f);
  parent.SetSizeDelta({800, 200});
  // Read through the Transform, as code that does not know about rectangles would.
  EXPECT_NEAR(child.transform().position().x, 270 + 200, 1e-3f);
  parent.SetPivot({0, 0.5f});  // the anchored position stays, so the rectangle moves
  EXPECT_NEAR(child.transform().position().x, 270 + 400, 1e-3f);
  EXPECT_NEAR(parent.worldRect().x, 270, 1e-3f);
}

TEST_F(RectLayout, RotationAndScaleTurnTheCorners) {
  RectTransform& r = Make("Needle", {.pivot = {0.5f, 0}, .sizeDelta = {20, 200}});
  r.SetRotation(90);  // counter-clockwise: the needle points left
  r.SetScale({2, 2});
  Vector3 corners[4];
  r.GetWorldCorners(corners);
  // Top-left corner (-10, 200) turns to (-200, -10), doubled, at half a pixel per unit.
  EXPECT_NEAR(corners[1].x, 270 - 200, 1e-3f);
  EXPECT_NEAR(corners[1].y, 480 - 10, 1e-3f);
  EXPECT_NEAR(r.rotation(), 90, 1e-3f);
  EXPECT_EQ(r.rect(), (Rect{-10, 0, 20, 200}));  // its own space is untouched
}

TEST_F(RectLayout, SetNativeSizeTakesThePicturesPixels) {
  RectTransform& r = Make("Icon", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  auto& image = r.gameObject().AddComponent<engine::ui::Image>();
  image.SetNativeSize();  // no picture: nothing changes
  EXPECT_EQ(r.size(), Vector2(1080, 1920));
  image.sprite = engine::Texture{7, 128, 64};
  image.SetNativeSize();
  EXPECT_EQ(r.anchorMax(), r.anchorMin());
  EXPECT_EQ(r.size(), Vector2(128, 64));
}

TEST_F(RectLayout, BadValuesAreRefusedWithALogLine) {
  LogCapture log;
  RectTransform& r = Make("Panel", {.anchored = {10, 20}, .sizeDelta = {200, 100}});
  const float nan = std::nanf("");
  r.SetSizeDelta({nan, 5});
  r.SetAnchoredPosition({1, std::numeric_limits<float>::infinity()});
  r.SetAnchors({nan, 0}, {1, 1});
  EXPECT_EQ(r.size(), Vector2(200, 100));
  EXPECT_EQ(r.anchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(log.lines.size(), 3u);

  auto& image = r.gameObject().AddComponent<engine::ui::Image>();
  image.SetFillAmount(nan);
  EXPECT_EQ(image.fillAmount(), 1);
  EXPECT_EQ(log.lines.size(), 4u);

  canvas.referenceResolution = {0, 1920};
  EXPECT_EQ(canvas.scaleFactor(), 1);  // unscaled rather than broken
  EXPECT_EQ(log.lines.size(), 5u);
  EXPECT_NE(log.lines.back().find("reference resolution"), std::string::npos);
}

}  // namespace
}  // namespace uitest
