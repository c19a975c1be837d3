/*
 * Draws a fixed set of pictures and the numbers 1 to 3 from signed-distance shapes. Each design
 * function returns its layers from back to front, in a space of about -1 to 1 with y up, and the
 * sticker painter turns that list into pixels. GeneratePictures paints every design twice, as a
 * billboard over a shared frame and as a rimmed floor picture. The frame is finished before the
 * parallel tasks start and they only read it. Every task owns its canvas, and results are matched
 * up by index.
 */
#include "art/pictures.hpp"

#include <cmath>
#include <functional>

#include "art/paint.hpp"
#include "art/parallel.hpp"

namespace art {
namespace {

using namespace sdf;

// Picture sizes: the billboard shows it at 0.64 of the panel, the floor leaves room for
// the white rim.
constexpr float kBillboardZoom = 0.64f;
// Divides the view scale where kBillboardZoom multiplies it, so a larger value makes the floor
// picture smaller: 1 / 1.24 is about 0.81 of full size.
constexpr float kFloorZoom = 1.24f;

// One entry of the picture list. The layers come from a function rather than a stored list, so the
// shapes are built inside the task that paints them.
struct Design {
  const char* name;
  // Tints the billboard panel and becomes Picture::color. The layer functions never read it and
  // carry their own colours, so recolouring a design means changing both places.
  uint32_t color;
  // Called twice per design, possibly at the same moment on two threads, so it must not change
  // shared state.
  std::function<std::vector<Layer>()> layers;
};

Color Key(uint32_t rgb) {
  return Hex(rgb);
}

// Uses one colour for both ends of the gradient, which keeps small details such as eyes and
// stripes even.
Layer Flat(Shape s, Color c) {
  return Layer{std::move(s), c, c, 0, 0};
}

// The outset of 0.09 rounds the sharp points and fattens the arms.
std::vector<Layer> StarLayers() {
  Shape star = Offset(Star({0, -0.04f}, 0.86f, 0.4f, 5), 0.09f);
  return {Tinted(star, Key(0xFFC928), 0.8f)};
}

std::vector<Layer> HeartLayers() {
  return {Tinted(Heart({0, 0.02f}, 0.88f), Key(0xF23D5C), 0.8f)};
}

// The cutting circle sits 0.477 from the centre, up and to the right. It reaches 0.477 + 0.7 =
// 1.18, past the 0.86 edge, so the crescent opens on that side. Opposite, it stops 0.22 beyond the
// centre and leaves the crescent 0.64 thick.
std::vector<Layer> MoonLayers() {
  Shape moon = Subtract(Circle({0, 0}, 0.86f), Circle({0.4f, 0.26f}, 0.7f));
  return {Tinted(Rotate(Offset(moon, 0.0f), -10), Key(0x4F6BFF), 0.8f)};
}

std::vector<Layer> FlowerLayers() {
  std::vector<Shape> petals;
  for (int i = 0; i < 5; ++i) {
    // Starting at a quarter turn puts the first petal straight up.
    float a = engine::kPi / 2 + 2 * engine::kPi * static_cast<float>(i) / 5;
    petals.push_back(Circle(Vector2{std::cos(a), std::sin(a)} * 0.55f, 0.37f));
  }
  Layer centre = Tinted(Circle({0, 0}, 0.33f), Key(0xFFD84A), 0.7f);
  // The disc lies wholly inside the flower's silhouette, so it gets a line of its own to stand out
  // from the petals.
  centre.line = Key(0xD9307F);
  centre.lineWidth = 0.035f;
  return {Tinted(Union(std::move(petals)), Key(0xFF5EB8), 0.6f), centre};
}

// Body, tail and fin are blended into one shape so that no outline runs between them. The fish
// faces left, with its tail at positive x.
std::vector<Layer> FishLayers() {
  Shape body = Ellipse({-0.16f, 0}, {0.62f, 0.46f});
  Shape tail = Offset(Polygon({{0.3f, 0}, {0.92f, 0.5f}, {0.92f, -0.5f}}), 0.06f);
  Shape fin = Offset(Polygon({{-0.3f, 0.38f}, {0.05f, 0.62f}, {0.12f, 0.3f}}), 0.04f);
  Shape fish = SmoothUnion(SmoothUnion(body, tail, 0.14f), fin, 0.08f);
  Color orange = Key(0xFF8A1A);
  // Clipping to the body inset by 0.02 keeps the stripe off the fish's outline.
  Shape stripe = Intersect(Ring(Circle({-0.05f, 0}, 0.42f), 0.06f), Offset(body, -0.02f));
  // Keeps the ring only from x = -0.2 to 0.4, dropping its left side, where the eye goes.
  Shape stripeCut = Intersect(stripe, Box({0.1f, 0}, {0.3f, 1}));
  return {Tinted(fish, orange, 0.7f), Flat(stripeCut, Shade(orange, 1.45f)),
          Flat(Circle({-0.46f, 0.1f}, 0.14f), Color::white()),
          Flat(Circle({-0.49f, 0.1f}, 0.08f), Key(0x1E1633)),
          Flat(Circle({-0.52f, 0.14f}, 0.03f), Color::white())};
}

// Leaves stand on the diagonals at 45, 135, 225 and 315 degrees. The veins follow the same
// diagonals, so turning the leaves means turning the veins too.
std::vector<Layer> CloverLayers() {
  std::vector<Shape> leaves;
  for (int i = 0; i < 4; ++i) {
    float deg = 45.0f + 90.0f * static_cast<float>(i);
    float a = deg * engine::kDeg2Rad;
    // An upright heart suits a leaf straight above the centre, at 90 degrees. Turning by deg - 90
    // keeps each tip toward the middle: the leaf at 45 degrees turns by -45.
    Shape leaf = Rotate(Heart({0, 0}, 0.4f), deg - 90.0f);
    leaves.push_back(Translate(leaf, Vector2{std::cos(a), std::sin(a)} * 0.42f));
  }
  // Part of a large circle centred to the right, so the stem leaves the middle near (0.05, -0.31)
  // and curves down to about (0.52, -0.76).
  Shape stem = Arc({0.75f, -0.05f}, 0.75f, 200, 252, 0.075f);
  Shape clover = Union(Union(std::move(leaves)), stem);
  Color green = Key(0x2FBF4A);
  Shape veins = Union(Segment({-0.55f, -0.55f}, {0.55f, 0.55f}, 0.025f),
                      Segment({-0.55f, 0.55f}, {0.55f, -0.55f}, 0.025f));
  // Clover and veins are moved up by the same 0.12; change both together or the veins slip off the
  // leaves.
  return {Tinted(Translate(clover, {0, 0.12f}), green, 0.6f),
          Flat(Translate(Intersect(veins, Circle({0, 0}, 0.6f)), {0, 0.12f}), Shade(green, 0.75f))};
}

// The polygon's side corners are where lines from the tip touch the circle, so the sides run into
// the curve without a kink. The tip is 1.24 above c, twice the radius, which gives x = 0.62 *
// 0.866 = 0.537 and y = -0.28 + 0.62 * 0.5 = 0.03. Moving the tip, the centre or the radius means
// working these out again.
std::vector<Layer> DropLayers() {
  Vector2 c{0, -0.28f};
  Shape drop = Union(Circle(c, 0.62f), Polygon({{0, 0.96f}, {0.537f, 0.03f}, c, {-0.537f, 0.03f}}));
  return {Tinted(Offset(drop, 0), Key(0x22C4F0), 1.0f),
          Flat(Ellipse({0.3f, -0.35f}, {0.09f, 0.16f}), Color{1, 1, 1, 0.75f})};
}

// The balls join the body's layer to share its tint and outline, while band and gems are painted
// on top. The band's half-width of 0.8 is the body's 0.74 at the base plus its 0.06 outset.
std::vector<Layer> CrownLayers() {
  Color purple = Key(0x9B51E0);
  Shape body = Offset(Polygon({{-0.74f, -0.58f},
                               {0.74f, -0.58f},
                               {0.84f, 0.42f},
                               {0.42f, 0.04f},
                               {0, 0.58f},
                               {-0.42f, 0.04f},
                               {-0.84f, 0.42f}}),
                      0.06f);
  Shape balls = Union(
      {Circle({-0.86f, 0.52f}, 0.13f), Circle({0, 0.7f}, 0.14f), Circle({0.86f, 0.52f}, 0.13f)});
  Layer band = Tinted(Box({0, -0.48f}, {0.8f, 0.17f}, 0.08f), Shade(purple, 0.7f), 0.3f);
  Layer gems = Tinted(Union({Circle({-0.46f, -0.48f}, 0.09f), Circle({0.46f, -0.48f}, 0.09f)}),
                      Key(0x49E6D6), 0.8f);
  Layer ruby = Tinted(Polygon({{0, -0.33f}, {0.14f, -0.48f}, {0, -0.63f}, {-0.14f, -0.48f}}),
                      Key(0xFF5EB8), 0.8f);
  return {Tinted(Union(body, balls), purple, 0.7f), band, gems, ruby};
}

// Paired features are drawn for the left side and mirrored across x = 0, so they stay symmetrical
// when edited.
std::vector<Layer> CatLayers() {
  Color grey = Key(0x8A93A8);
  Shape ear = Offset(Polygon({{-0.78f, 0.2f}, {-0.62f, 0.92f}, {-0.12f, 0.52f}}), 0.06f);
  Shape head = SmoothUnion(Ellipse({0, -0.12f}, {0.82f, 0.66f}), MirrorX(ear), 0.1f);
  Shape innerEar =
      MirrorX(Offset(Polygon({{-0.64f, 0.36f}, {-0.58f, 0.74f}, {-0.3f, 0.5f}}), 0.02f));
  Shape muzzle =
      Union(Ellipse({-0.16f, -0.36f}, {0.24f, 0.19f}), Ellipse({0.16f, -0.36f}, {0.24f, 0.19f}));
  Shape eyes = MirrorX(Ellipse({-0.33f, 0.0f}, {0.12f, 0.16f}));
  Shape shine = MirrorX(Circle({-0.37f, 0.06f}, 0.045f));
  Shape nose = Offset(Polygon({{-0.09f, -0.18f}, {0.09f, -0.18f}, {0, -0.27f}}), 0.03f);
  Shape whiskers = MirrorX(Union(Segment({-0.45f, -0.3f}, {-0.9f, -0.24f}, 0.022f),
                                 Segment({-0.45f, -0.4f}, {-0.88f, -0.46f}, 0.022f)));
  // Whiskers go first so that the head hides their inner ends; only the tips past about 0.8 from
  // the middle show.
  return {Flat(whiskers, Key(0x2A2340)), Tinted(head, grey, 0.6f),
          Flat(innerEar, Key(0xFFA3C4)), Tinted(muzzle, Key(0xF7F4FA), 0.2f, 0.5f),
          Flat(eyes, Key(0x2A2340)),     Flat(shine, Color::white()),
          Flat(nose, Key(0xFF6F9C))};
}

std::vector<Layer> CloudLayers() {
  Shape puffs =
      SmoothUnion(SmoothUnion(Circle({-0.5f, -0.12f}, 0.36f), Circle({0.02f, 0.14f}, 0.5f), 0.05f),
                  Circle({0.52f, -0.06f}, 0.38f), 0.05f);
  // The corner radius equals the half-height, so this base is a pill that gives the cloud a flat
  // underside with round ends.
  Shape cloud = SmoothUnion(puffs, Box({0.0f, -0.3f}, {0.82f, 0.2f}, 0.2f), 0.05f);
  Layer layer{Translate(cloud, {0, 0.04f}), Key(0xFFFFFF), Key(0xBBD0F0), 1.0f, 0.3f};
  return {layer};
}

// The order here is the order of the picture list, so moving an entry changes the index of those
// around it. The list is built once, on the first call.
const std::vector<Design>& Designs() {
  static const std::vector<Design> designs = {
      {"Star", 0xFFC928, StarLayers}, {"Heart", 0xF23D5C, HeartLayers},
      {"Moon", 0x4F6BFF, MoonLayers}, {"Flower", 0xFF5EB8, FlowerLayers},
      {"Fish", 0xFF8A1A, FishLayers}, {"Clover", 0x2FBF4A, CloverLayers},
      {"Drop", 0x22C4F0, DropLayers}, {"Crown", 0x9B51E0, CrownLayers},
      {"Cat", 0x8A93A8, CatLayers},   {"Cloud", 0xE8F0FF, CloudLayers},
  };
  return designs;
}

// Shared by the frame's opening and the panel fill, so the two edges meet exactly.
Shape PanelInner() {
  return Box({0, 0}, {0.78f, 0.78f}, 0.18f);
}

// The billboard's bevelled orange frame with rivets, the same for every picture.
Canvas Frame() {
  Canvas canvas(kPictureSize, kPictureSize);
  View view = View::Square(kPictureSize);
  Shape outer = Box({0, 0}, {0.96f, 0.96f}, 0.3f);
  Shape inner = PanelInner();
  StickerStyle frameStyle;
  frameStyle.outlineWidth = 0.035f;
  frameStyle.shadowAlpha = 0;
  Layer frame = Tinted(Subtract(outer, inner), Key(0xFFA928), 0.5f);
  frame.top = Key(0xFFC850);
  frame.bottom = Key(0xF07A1A);
  PaintSticker(canvas, view, {frame}, frameStyle);
  // Soft shade under the top edge of the frame.
  Shape lip = Intersect(inner, Box({0, 0.78f}, {0.8f, 0.1f}));
  FillSoft(canvas, view, lip, Solid({0.2f, 0.1f, 0.3f, 0.12f}), 0.05f);
  Color rivet = Key(0xFFE7A8);
  for (int i = 0; i < 4; ++i) {
    // Goes top left, top right, bottom left, bottom right. At 0.82 a rivet's centre is about 0.074
    // inside the rounded outer corner, just room for its radius of 0.055 and outline of 0.018.
    Vector2 at{i % 2 == 0 ? -0.82f : 0.82f, i < 2 ? 0.82f : -0.82f};
    Layer bolt = Tinted(Circle(at, 0.055f), rivet, 0.8f);
    StickerStyle boltStyle;
    boltStyle.outlineWidth = 0.018f;
    boltStyle.shadowAlpha = 0;
    PaintSticker(canvas, view, {bolt}, boltStyle);
  }
  return canvas;
}

// The panel behind the picture: a pale sunburst tinted with the picture's colour.
void PaintPanel(Canvas& canvas, const View& view, const Canvas& frame, Color tint) {
  Shape inner = PanelInner();
  Color light = Mix(Color::white(), tint, 0.18f), deep = Mix(Color::white(), tint, 0.42f);
  Fill(canvas, view, inner, [&](Vector2 p) {
    float angle = std::atan2(p.y, p.x);
    // The cosine is positive in 12 of 24 equal sectors, so light and plain rays alternate every 15
    // degrees.
    float ray = std::cos(angle * 12) > 0 ? 1.0f : 0.0f;
    // 1.1 is about the distance to the panel's square corner (0.78 * 1.414), so the rays fade out
    // by the time they get there.
    float r = engine::mathf::Clamp01(p.magnitude() / 1.1f);
    Color base = Mix(light, deep, r);
    return Mix(base, Color::white(), ray * 0.35f * (1 - r));
  });
  // The frame goes on after the fill so that its soft shade falls on the panel.
  canvas.Composite(frame, 0, 0);
}

engine::Image Billboard(const Design& design, const std::vector<Layer>& layers,
                        const Canvas& frame) {
  Canvas canvas(kPictureSize, kPictureSize);
  View view = View::Square(kPictureSize);
  PaintPanel(canvas, view, frame, Key(design.color));
  // Only this copy is shrunk; the panel has to keep the full scale to fit the frame.
  View inner = view;
  inner.scale *= kBillboardZoom;
  StickerStyle style;
  style.outlineWidth = 0.07f;
  style.shadowOffset = {0.04f, -0.08f};
  style.shadowBlur = 0.06f;
  style.shadowAlpha = 0.28f;
  PaintSticker(canvas, inner, layers, style);
  return canvas.ToImage();
}

// Paints no panel, so the white rim is what separates the picture from the tile below.
engine::Image Floor(const std::vector<Layer>& layers) {
  Canvas canvas(kPictureSize, kPictureSize);
  View view = View::Square(kPictureSize);
  view.scale /= kFloorZoom;
  StickerStyle style;
  style.outlineWidth = 0.055f;
  style.rim = Color::white();
  style.rimWidth = 0.085f;
  style.shadowOffset = {0.0f, -0.05f};
  style.shadowBlur = 0.04f;
  style.shadowAlpha = 0.35f;
  PaintSticker(canvas, view, layers, style);
  return canvas.ToImage();
}

}  // namespace

std::vector<Picture> GeneratePictures() {
  const std::vector<Design>& designs = Designs();
  const Canvas frame = Frame();
  // Billboard and floor of every design each paint on a thread of their own.
  std::vector<engine::Image> painted = EachInParallel(2 * designs.size(), [&](size_t i) {
    const Design& design = designs[i / 2];
    std::vector<Layer> layers = design.layers();
    return i % 2 == 0 ? Billboard(design, layers, frame) : Floor(layers);
  });
  std::vector<Picture> pictures;
  for (size_t d = 0; d < designs.size(); ++d) {
    pictures.push_back({designs[d].name, Key(designs[d].color), std::move(painted[2 * d]),
                        std::move(painted[2 * d + 1])});
  }
  return pictures;
}

namespace {

// Handles 1 and 2 by name; any other digit is drawn as a 3.
Shape DigitShape(int digit) {
  const float w = 0.23f;
  switch (digit) {
    case 1:
      return Union({Segment({0.1f, -0.74f}, {0.1f, 0.76f}, w),
                    Segment({0.1f, 0.76f}, {-0.3f, 0.48f}, w * 0.92f),
                    Segment({-0.3f, -0.76f}, {0.48f, -0.76f}, w * 0.8f)});
    case 2: {
      float a = -38 * engine::kDeg2Rad;
      // The point where the upper arc stops, about (0.32, 0.09), so the diagonal starts exactly on
      // it. The -38 here must match the arc's start angle.
      Vector2 end{0.4f * std::cos(a), 0.34f + 0.4f * std::sin(a)};
      return Union({Arc({0, 0.34f}, 0.4f, -38, 165, w), Segment(end, {-0.42f, -0.76f}, w),
                    Segment({-0.42f, -0.76f}, {0.46f, -0.76f}, w)});
    }
    default:
      return Union({Arc({-0.02f, 0.4f}, 0.35f, -90, 155, w), Arc({0, -0.36f}, 0.41f, -160, 90, w),
                    Segment({-0.12f, 0.05f}, {0, 0.05f}, w * 0.9f)});
  }
}

}  // namespace

// Entry index holds the number index + 1, so entry 0 is a green 1 and entry 2 a red 3.
std::vector<engine::Image> GenerateCountdown() {
  const uint32_t colours[3] = {0x2FD66B, 0xFFB415, 0xFF3D5E};  // 1, 2, 3
  return EachInParallel(3, [&colours](size_t index) {
    const int n = static_cast<int>(index) + 1;
    Canvas canvas(kPictureSize, kPictureSize);
    View view = View::Square(kPictureSize);
    view.scale /= 1.2f;
    Color key = Key(colours[n - 1]);
    Shape digit = DigitShape(n);
    // A darker copy just below gives the number a chunky, extruded edge.
    Layer depth{Translate(digit, {0, -0.07f}), Shade(key, 0.62f), Shade(key, 0.5f), 0.3f, 0};
    Layer body = Tinted(digit, key, 0.6f);
    body.top = Shade(key, 1.12f);
    body.bottom = Shade(key, 0.86f);
    StickerStyle style;
    style.outlineWidth = 0.06f;
    style.rim = Color::white();
    style.rimWidth = 0.07f;
    style.shadowOffset = {0.02f, -0.07f};
    style.shadowAlpha = 0.4f;
    PaintSticker(canvas, view, {depth, body}, style);
    return canvas.ToImage();
  });
}

}  // namespace art
