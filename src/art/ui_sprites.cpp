#include "art/ui_sprites.hpp"

#include <cmath>

#include "art/paint.hpp"

namespace art {
namespace {

using namespace sdf;
using engine::mathf::Clamp01;

const Color kInk = Hex(0x2A2340);

engine::Image JoystickBase() {
  const int size = 256;
  Canvas canvas(size, size);
  View view = View::Square(size, 2);
  Fill(canvas, view, Circle({0, 0}, 0.97f),
       Radial({0.1f, 0.08f, 0.2f, 0.18f}, {0.1f, 0.08f, 0.2f, 0.4f}, {0, 0}, 1));
  Fill(canvas, view, Ring(Circle({0, 0}, 0.92f), 0.045f), Solid({1, 1, 1, 0.85f}));
  Fill(canvas, view, Ring(Circle({0, 0}, 0.5f), 0.015f), Solid({1, 1, 1, 0.3f}));
  // The chevron is drawn pointing up near the rim, then turned in steps of 90 degrees to give the
  // four directions.
  for (int i = 0; i < 4; ++i) {
    Shape chevron = Union(Segment({-0.1f, 0.66f}, {0, 0.76f}, 0.035f),
                          Segment({0.1f, 0.66f}, {0, 0.76f}, 0.035f));
    Fill(canvas, view, Rotate(chevron, 90.0f * static_cast<float>(i)), Solid({1, 1, 1, 0.75f}));
  }
  return canvas.ToImage();
}

engine::Image JoystickKnob() {
  const int size = 128;
  Canvas canvas(size, size);
  View view = View::Square(size);
  // Shrinks the drawing inside the image, which leaves room for the outline and the shadow below
  // the knob.
  view.scale /= 1.1f;
  Layer knob{Circle({0, 0}, 0.84f), Hex(0xFFFFFF), Hex(0xD8DEEA), 1, 0.7f};
  // The dimple runs from dark at the top to light at the bottom, the reverse of the knob, so it
  // reads as pressed in.
  Layer dimple{Circle({0, -0.02f}, 0.5f), Hex(0xE4E8F2), Hex(0xFFFFFF), 0.6f, 0};
  StickerStyle style;
  style.outline = Hex(0x8A93A8);
  style.outlineWidth = 0.04f;
  style.shadowOffset = {0, -0.08f};
  style.shadowBlur = 0.08f;
  PaintSticker(canvas, view, {knob, dimple}, style);
  return canvas.ToImage();
}

// Alpha from a radial profile, colour fixed.
engine::Image RadialSprite(int size, Color colour, float (*profile)(float r)) {
  Canvas canvas(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples at pixel centres, mapped to [-1, 1]: at size 64, x = 0 gives -0.984 and x = 63
      // gives 0.984. Corners lie beyond r = 1, so a profile has to reach 0 by then or the square
      // edge of the image shows.
      float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      float a = profile(std::sqrt(dx * dx + dy * dy)) * colour.a;
      // The canvas holds premultiplied colour, so r, g and b are scaled by the alpha too.
      canvas.At(x, y) = {colour.r * a, colour.g * a, colour.b * a, a};
    }
  }
  return canvas.ToImage();
}

// Bright core with a wide soft falloff.
float SoftDot(float r) {
  // A smoothstep falloff out to r = 1 plus a squared core that ends at r = 1 / 2.2, about 0.45.
  // The weights add up to 1 at the centre; at r = 0.5 the core is gone and the result is 0.7 * 0.5
  // = 0.35.
  float t = Clamp01(1 - r);
  float core = Clamp01(1 - 2.2f * r);
  return 0.7f * t * t * (3 - 2 * t) + 0.3f * core * core;
}

// The same smoothstep falloff without the core, at most 0.6 in the middle, so the floor still
// shows through the shadow.
float Blob(float r) {
  float t = Clamp01(1 - r);
  return 0.6f * t * t * (3 - 2 * t);
}

engine::Image Panel() {
  const int size = 128;
  Canvas canvas(size, size);
  View view = View::Square(size);
  // Straight edges cover their outer pixels fully, so slices join without a seam.
  float px = view.PixelSize();
  // The corner radius 0.5 is about 32 of the 128 pixels, which keeps the curve inside kPanelBorder
  // (40). A larger radius would put part of the curve into the stretched slices.
  Fill(canvas, view, Box({0, 0}, {1 + 0.5f * px, 1 + 0.5f * px}, 0.5f), Solid(Color::white()));
  return canvas.ToImage();
}

// A rounded face with a darker lip along its bottom edge, white so the UI tints it. The
// corners stay inside kPanelBorder, so nine slices keep them round at any size.
engine::Image ButtonFace() {
  const int size = 128;
  Canvas canvas(size, size);
  View view = View::Square(size);
  float px = view.PixelSize();
  Vector2 half{1 + 0.5f * px, 1 + 0.5f * px};
  Fill(canvas, view, Box({0, 0}, half, 0.5f), Solid(Shade(Color::white(), 0.72f)));
  // Raised by 0.08 and shortened by as much, so its top edge meets the one behind it while the
  // bottom sits 0.16 higher. That leaves a lip of about 10 pixels of the darker box. The pixel
  // slices depend on both boxes reaching the same sides.
  Fill(canvas, view, Box({0, 0.08f}, {half.x, half.y - 0.08f}, 0.46f),
       Vertical(Color::white(), Shade(Color::white(), 0.9f), 1, -1));
  return canvas.ToImage();
}

// A bright ring with a dark rim on both sides, laid flat under the player's own
// character: it shows on light and dark tiles alike, also in a tint like the tile's.
engine::Image PlayerRing() {
  const int size = 128;
  Canvas canvas(size, size);
  View view = View::Square(size);
  Fill(canvas, view, Ring(Circle({0, 0}, 0.76f), 0.17f), Solid({0.1f, 0.08f, 0.16f, 0.95f}));
  Fill(canvas, view, Ring(Circle({0, 0}, 0.76f), 0.09f), Solid(Color::white()));
  return canvas.ToImage();
}

engine::Image Coin() {
  const int size = 128;
  Canvas canvas(size, size);
  View view = View::Square(size);
  view.scale /= 1.12f;
  // The arcs join into an S: the upper one ends at 0.2 - 0.22 = -0.02 and the lower one starts at
  // -0.24 + 0.22 = -0.02, both at x = 0. Moving one centre or radius means moving the other.
  Shape dollar =
      Union({Arc({0, 0.2f}, 0.22f, 25, 270, 0.085f), Arc({0, -0.24f}, 0.22f, -155, 90, 0.085f),
             Segment({0, -0.64f}, {0, 0.64f}, 0.055f)});
  Layer rim = Tinted(Circle({0, 0}, 0.9f), Hex(0xF5A623), 0.7f);
  Layer face = Tinted(Circle({0, 0}, 0.72f), Hex(0xFFD54A), 0.5f, 0.6f);
  face.top = Hex(0xFFE680);
  // A pale copy shifted right and down, painted before the sign, so just a thin light edge of it
  // stays visible.
  Layer emboss{Translate(dollar, {0.02f, -0.03f}), Hex(0xFFF3B0), Hex(0xFFF3B0), 0, 0};
  Layer sign{dollar, Hex(0xD98A10), Hex(0xB86A00), 0.4f, 0};
  StickerStyle style;
  style.outlineWidth = 0.05f;
  style.outline = Hex(0x8A4A00);
  style.shadowAlpha = 0.25f;
  PaintSticker(canvas, view, {rim, face, emboss, sign}, style);
  return canvas.ToImage();
}

// --- emoji ---------------------------------------------------------------------

Layer Flat(Shape s, Color c) {
  // Equal top and bottom colours and zero strengths give a plain fill, used for small features
  // such as eyes and mouths.
  return Layer{std::move(s), c, c, 0, 0};
}

// Returns a list holding the head alone. It has to stay first, because features pushed after it
// are painted over it.
std::vector<Layer> Face(Color top = Hex(0xFFE45C), Color bottom = Hex(0xFFB020)) {
  return {Layer{Circle({0, 0}, 0.9f), top, bottom, 1, 0.6f}};
}

engine::Image Emoji(const std::vector<Layer>& layers) {
  const int size = 128;
  Canvas canvas(size, size);
  View view = View::Square(size);
  view.scale /= 1.1f;
  StickerStyle style;
  style.outline = Hex(0xB8650A);
  style.outlineWidth = 0.045f;
  style.rim = Color::white();
  style.rimWidth = 0.04f;
  PaintSticker(canvas, view, layers, style);
  return canvas.ToImage();
}

std::vector<NamedImage> Emojis() {
  Color mouth = Hex(0x7A2A1A), tongue = Hex(0xFF6F7F), white = Color::white();
  // The box's top edge is at -0.45 + 0.3 = -0.15 and cuts the circle there, which leaves a
  // flat-topped open mouth down to -0.6. Grin and StarStruck share it.
  Shape smile = Intersect(Circle({0, -0.1f}, 0.5f), Box({0, -0.45f}, {0.6f, 0.3f}));
  std::vector<NamedImage> out;
  {
    auto l = Face();
    l.push_back(Flat(Union(Arc({-0.32f, 0.12f}, 0.14f, 20, 160, 0.05f),
                           Arc({0.32f, 0.12f}, 0.14f, 20, 160, 0.05f)),
                     kInk));
    l.push_back(Flat(smile, mouth));
    // Clipping the tongue with the mouth shape keeps it from spilling onto the chin.
    l.push_back(Flat(Intersect(smile, Circle({0, -0.72f}, 0.25f)), tongue));
    out.push_back({"Grin", Emoji(l)});
  }
  {
    auto l = Face();
    // Two strokes meeting at the inner point (-0.22, 0.16) make a squeezed-shut eye; the next
    // layer is its mirror image, written out by hand.
    l.push_back(Flat(Union(Segment({-0.46f, 0.28f}, {-0.22f, 0.16f}, 0.05f),
                           Segment({-0.46f, 0.04f}, {-0.22f, 0.16f}, 0.05f)),
                     kInk));
    l.push_back(Flat(Union(Segment({0.46f, 0.28f}, {0.22f, 0.16f}, 0.05f),
                           Segment({0.46f, 0.04f}, {0.22f, 0.16f}, 0.05f)),
                     kInk));
    l.push_back(Flat(Intersect(Circle({0, 0}, 0.55f), Box({0, -0.35f}, {0.6f, 0.3f})), mouth));
    l.push_back(Layer{
        Union(Ellipse({-0.62f, -0.05f}, {0.1f, 0.18f}), Ellipse({0.62f, -0.05f}, {0.1f, 0.18f})),
        Hex(0xA8E8FF), Hex(0x49B8F0), 0.5f, 0.5f});
    out.push_back({"Laugh", Emoji(l)});
  }
  {
    auto l = Face();
    // Whites before pupils, or the larger circles would hide the smaller ones.
    l.push_back(Flat(Union(Circle({-0.3f, 0.2f}, 0.15f), Circle({0.3f, 0.2f}, 0.15f)), white));
    l.push_back(Flat(Union(Circle({-0.3f, 0.2f}, 0.08f), Circle({0.3f, 0.2f}, 0.08f)), kInk));
    l.push_back(Flat(Ellipse({0, -0.38f}, {0.17f, 0.22f}), mouth));
    l.push_back(Flat(Union(Arc({-0.3f, 0.3f}, 0.25f, 60, 120, 0.035f),
                           Arc({0.3f, 0.3f}, 0.25f, 60, 120, 0.035f)),
                     Hex(0xB8650A)));
    out.push_back({"Wow", Emoji(l)});
  }
  {
    auto l = Face();
    Shape lens = Union(Box({-0.3f, 0.16f}, {0.25f, 0.15f}, 0.12f),
                       Box({0.3f, 0.16f}, {0.25f, 0.15f}, 0.12f));
    // The thin bar at y = 0.24 crosses both lenses and runs out to x = 0.75 on each side, so it
    // serves as bridge and temples in one shape.
    l.push_back(Layer{Union(lens, Box({0, 0.24f}, {0.75f, 0.035f})), Hex(0x3A3A5A), Hex(0x101020),
                      0.4f, 0.8f});
    l.push_back(Flat(Arc({0.05f, -0.12f}, 0.32f, 215, 320, 0.05f), mouth));
    out.push_back({"Cool", Emoji(l)});
  }
  {
    auto l = Face(Hex(0xFF8A5A), Hex(0xE8413C));
    // The brows drop from 0.42 at the outside to 0.28 near the nose, which makes the frown.
    l.push_back(Flat(Union(Segment({-0.5f, 0.42f}, {-0.16f, 0.28f}, 0.05f),
                           Segment({0.5f, 0.42f}, {0.16f, 0.28f}, 0.05f)),
                     kInk));
    l.push_back(Flat(Union(Circle({-0.3f, 0.12f}, 0.09f), Circle({0.3f, 0.12f}, 0.09f)), kInk));
    // Angles run counter-clockwise from the right, so 30 to 150 is the top of the circle and the
    // mouth curves down; Love uses 210 to 330 for a smile.
    l.push_back(Flat(Arc({0, -0.55f}, 0.3f, 30, 150, 0.055f), kInk));
    out.push_back({"Angry", Emoji(l)});
  }
  {
    auto l = Face();
    Shape x1 = Union(Segment({-0.42f, 0.3f}, {-0.18f, 0.06f}, 0.05f),
                     Segment({-0.42f, 0.06f}, {-0.18f, 0.3f}, 0.05f));
    // Just the left cross is built; MirrorX supplies the right one.
    l.push_back(Flat(MirrorX(x1), kInk));
    l.push_back(Flat(Ellipse({0, -0.38f}, {0.24f, 0.1f}), mouth));
    // Not clipped to the mouth: it reaches down to -0.56, past the mouth's lower edge at -0.48, so
    // the tongue hangs out.
    l.push_back(Flat(Circle({0.08f, -0.47f}, 0.09f), tongue));
    out.push_back({"Dizzy", Emoji(l)});
  }
  {
    auto l = Face();
    // Growing the stars by 0.02 rounds their sharp tips.
    Shape stars = Union(Offset(Star({-0.3f, 0.18f}, 0.2f, 0.09f, 5), 0.02f),
                        Offset(Star({0.3f, 0.18f}, 0.2f, 0.09f, 5), 0.02f));
    l.push_back(Layer{stars, Hex(0xFFF3A0), Hex(0xFF9A1A), 0.8f, 0.3f, Hex(0xC8650A), 0.03f});
    l.push_back(Flat(smile, mouth));
    out.push_back({"StarStruck", Emoji(l)});
  }
  {
    auto l = Face();
    Shape hearts = Union(Heart({-0.3f, 0.18f}, 0.19f), Heart({0.3f, 0.18f}, 0.19f));
    l.push_back(Layer{hearts, Hex(0xFF6F8A), Hex(0xE8213C), 0.8f, 0.6f});
    l.push_back(Flat(Arc({0, -0.1f}, 0.4f, 210, 330, 0.055f), mouth));
    out.push_back({"Love", Emoji(l)});
  }
  return out;
}

// --- icons ---------------------------------------------------------------------

engine::Image Icon(const Shape& glyph) {
  // Icons are filled without outline or shadow, so tinting the white glyph colours all of it.
  const int size = 96;
  Canvas canvas(size, size);
  View view = View::Square(size);
  view.scale /= 1.05f;
  Fill(canvas, view, glyph, Solid(Color::white()));
  return canvas.ToImage();
}

Shape Gear() {
  std::vector<Shape> teeth;
  for (int i = 0; i < 8; ++i)
    teeth.push_back(Rotate(Box({0, 0.78f}, {0.14f, 0.18f}, 0.05f), 45.0f * i));
  // Each tooth starts at 0.78 - 0.18 = 0.6, inside the disc's radius of 0.66, so no gap opens
  // between them. The hole is cut last, from the finished union.
  return Subtract(Union(Circle({0, 0}, 0.66f), Union(std::move(teeth))), Circle({0, 0}, 0.28f));
}

Shape Note() {
  // The beam's ends at x = -0.22 and 0.72 lie 0.07 beyond the stems' centre lines, matching the
  // stem radius; move a stem and the beam must follow.
  return Union({Ellipse({-0.38f, -0.55f}, {0.26f, 0.2f}), Ellipse({0.42f, -0.4f}, {0.26f, 0.2f}),
                Segment({-0.15f, -0.55f}, {-0.15f, 0.7f}, 0.07f),
                Segment({0.65f, -0.4f}, {0.65f, 0.85f}, 0.07f),
                Polygon({{-0.22f, 0.62f}, {0.72f, 0.78f}, {0.72f, 0.96f}, {-0.22f, 0.8f}})});
}

Shape Speaker() {
  // The box ends at x = -0.37 and the cone starts at -0.45, so the two overlap into one body.
  Shape body = Union(
      Box({-0.55f, 0}, {0.18f, 0.26f}, 0.05f),
      Offset(Polygon({{-0.45f, 0.26f}, {0.0f, 0.62f}, {0.0f, -0.62f}, {-0.45f, -0.26f}}), 0.03f));
  return Union(
      {body, Arc({0.05f, 0}, 0.38f, -45, 45, 0.06f), Arc({0.05f, 0}, 0.66f, -45, 45, 0.06f)});
}

Shape Vibrate() {
  Shape phone =
      Subtract(Box({0, 0}, {0.34f, 0.62f}, 0.12f), Box({0, 0.04f}, {0.24f, 0.44f}, 0.04f));
  Shape waves = MirrorX(Union(Segment({0.55f, 0.3f}, {0.55f, -0.3f}, 0.05f),
                              Segment({0.75f, 0.2f}, {0.75f, -0.2f}, 0.05f)));
  return Union({phone, waves, Circle({0, -0.52f}, 0.05f)});
}

Shape Lock() {
  // The box keeps the shackle ring above y = 0.05, still overlapping the body, whose top is at
  // 0.2. Unclipped, the ring would reach down to -0.1 and fill part of the keyhole.
  return Union(Subtract(Box({0, -0.25f}, {0.55f, 0.45f}, 0.12f),
                        Union(Circle({0, -0.15f}, 0.11f), Box({0, -0.35f}, {0.05f, 0.16f}))),
               Intersect(Ring(Circle({0, 0.22f}, 0.32f), 0.09f), Box({0, 0.5f}, {0.5f, 0.45f})));
}

Shape Play() {
  return Offset(Polygon({{-0.42f, 0.62f}, {0.62f, 0}, {-0.42f, -0.62f}}), 0.1f);
}

Shape Video() {
  // The lens tip at 0.38, grown by 0.05, reaches back to 0.33 and so touches the body, which ends
  // at 0.34.
  return Union(Box({-0.18f, 0}, {0.52f, 0.4f}, 0.12f),
               Offset(Polygon({{0.38f, 0}, {0.85f, 0.36f}, {0.85f, -0.36f}}), 0.05f));
}

Shape Close() {
  return Union(Segment({-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f),
               Segment({-0.55f, 0.55f}, {0.55f, -0.55f}, 0.13f));
}

Shape Check() {
  // Both strokes share the point (-0.18, -0.45), so the corner is closed and round.
  return Union(Segment({-0.6f, 0}, {-0.18f, -0.45f}, 0.13f),
               Segment({-0.18f, -0.45f}, {0.62f, 0.5f}, 0.13f));
}

Shape StarGlyph() {
  return Offset(Star({0, -0.05f}, 0.88f, 0.42f, 5), 0.06f);
}

Shape Home() {
  // The walls rise to 0.1, past the roof's base at 0.05, so no seam shows. The door cut goes down
  // to -0.8, level with the walls' bottom, which leaves it open below.
  return Union(
      Offset(Polygon({{-0.8f, 0.05f}, {0, 0.8f}, {0.8f, 0.05f}}), 0.05f),
      Subtract(Box({0, -0.35f}, {0.55f, 0.45f}, 0.06f), Box({0, -0.5f}, {0.16f, 0.3f}, 0.05f)));
}

std::vector<NamedImage> Icons() {
  return {{"Gear", Icon(Gear())},       {"Music", Icon(Note())},  {"Sound", Icon(Speaker())},
          {"Vibrate", Icon(Vibrate())}, {"Lock", Icon(Lock())},   {"Play", Icon(Play())},
          {"Video", Icon(Video())},     {"Close", Icon(Close())}, {"Check", Icon(Check())},
          {"Star", Icon(StarGlyph())},  {"Home", Icon(Home())}};
}

}  // namespace

UiSprites GenerateUiSprites() {
  UiSprites ui;
  ui.joystickBase = JoystickBase();
  ui.joystickKnob = JoystickKnob();
  ui.particle = RadialSprite(64, Color::white(), SoftDot);
  ui.shadow = RadialSprite(128, Color::black(), Blob);
  ui.panel = GeneratePanel();
  ui.button = ButtonFace();
  ui.playerRing = PlayerRing();
  ui.coin = Coin();
  ui.emoji = Emojis();
  ui.icons = Icons();
  return ui;
}

// Gives callers outside this unit access to the internal Panel; GenerateUiSprites uses it too, so
// both get the same picture.
engine::Image GeneratePanel() {
  return Panel();
}

}  // namespace art
