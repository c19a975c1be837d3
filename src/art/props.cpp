/*
 * Describes scenery props as named lists of coloured primitives, with no mesh built here. Sizes
 * are full extents around each part's centre, y points up, and standing props are laid out from
 * the ground at y = 0, while Cloud and Firefly are centred on the origin. Neighbouring parts
 * overlap on purpose so that no gaps show at the joints. A part with a glow above 0 is merged by
 * MergeParts into the glowing mesh, apart from the lit parts of the same prop.
 */
#include "art/props.hpp"

#include <cmath>

#include "art/paint.hpp"

namespace art::props {
namespace {

// Takes its arguments in a different order from Part's fields, with the rarely used ones last.
// Note that param comes before glow, so a part that only glows still has to pass a 0 first.
Part P(Primitive shape, Vector3 at, Vector3 size, Color colour, Vector3 rotation = {},
       float param = 0, float glow = 0) {
  return Part{shape, at, size, rotation, colour, glow, param};
}

const Color kBark = Hex(0x8E5A3C);
const Color kWhite = Hex(0xF7F9FC);

}  // namespace

// The crown spans y 1.5 to 3.7 and swallows the top of the trunk, which ends at 2. The side
// spheres are a little lighter and darker than the crown so that they read as separate clumps.
Prop RoundTree(Color leaves) {
  return {"RoundTree",
          {P(Primitive::Cylinder, {0, 1, 0}, {0.45f, 2, 0.45f}, kBark),
           P(Primitive::Sphere, {0, 2.6f, 0}, {2.4f, 2.2f, 2.4f}, leaves),
           P(Primitive::Sphere, {0.7f, 2.1f, 0.3f}, {1.4f, 1.3f, 1.4f}, Shade(leaves, 1.1f)),
           P(Primitive::Sphere, {-0.6f, 2.2f, -0.4f}, {1.5f, 1.3f, 1.5f}, Shade(leaves, 0.9f))}};
}

Prop PineTree(Color needles, Color snow) {
  Prop p{"PineTree", {P(Primitive::Cylinder, {0, 0.5f, 0}, {0.4f, 1, 0.4f}, kBark)}};
  for (int i = 0; i < 3; ++i) {
    // Tiers sit at y 1.2, 2.1 and 3.0 with widths 2.4, 1.8 and 1.2. Each is 1.5 tall but only 0.9
    // above the last, so they overlap by 0.6.
    float y = 1.2f + 0.9f * static_cast<float>(i), w = 2.4f - 0.6f * static_cast<float>(i);
    p.parts.push_back(P(Primitive::Cone, {0, y, 0}, {w, 1.5f, w}, needles));
    // A snow colour with zero alpha means a tree without snow.
    if (snow.a > 0) {
      // The cap's tip meets the tier's tip at y + 0.75. At the cap's base the tier is 0.4 * w wide
      // and the cap 0.5 * w, so the snow lies just outside the needles.
      p.parts.push_back(P(Primitive::Cone, {0, y + 0.45f, 0}, {w * 0.5f, 0.6f, w * 0.5f}, snow));
    }
  }
  return p;
}

Prop Bush(Color leaves, Color berries) {
  return {"Bush",
          {P(Primitive::Sphere, {0, 0.5f, 0}, {1.4f, 1.1f, 1.3f}, leaves),
           P(Primitive::Sphere, {0.6f, 0.4f, 0.2f}, {0.9f, 0.8f, 0.9f}, Shade(leaves, 1.1f)),
           P(Primitive::Sphere, {-0.2f, 0.95f, 0.45f}, {0.2f, 0.2f, 0.2f}, berries),
           P(Primitive::Sphere, {0.45f, 0.75f, 0.55f}, {0.2f, 0.2f, 0.2f}, berries)}};
}

// The bloom stands upright and faces along z. Its centre reaches z = 0.08 and the petals only
// 0.04, so the petals do not cover it.
Prop Flower(Color petals) {
  Prop p{"Flower",
         {P(Primitive::Cylinder, {0, 0.4f, 0}, {0.07f, 0.8f, 0.07f}, Hex(0x3FAF4A)),
          P(Primitive::Sphere, {0, 0.85f, 0.02f}, {0.2f, 0.2f, 0.12f}, Hex(0xFFD84A))}};
  for (int i = 0; i < 5; ++i) {
    float a = 2 * engine::kPi * static_cast<float>(i) / 5;
    // Sine for x and cosine for y put the first petal at the top.
    p.parts.push_back(P(Primitive::Sphere, {0.17f * std::sin(a), 0.85f + 0.17f * std::cos(a), 0},
                        {0.2f, 0.2f, 0.08f}, petals));
  }
  return p;
}

Prop Stone(Color colour, uint32_t seed) {
  // The seed travels in the float param and BuildPart turns it back into an integer, so seeds
  // above 16777216 may not survive exactly. With its centre at 0.3 and a height of 1, the stone is
  // sunk into the ground.
  return {
      "Stone",
      {P(Primitive::Rock, {0, 0.3f, 0}, {1.6f, 1, 1.3f}, colour, {}, static_cast<float>(seed))}};
}

// The glow of 0.35 puts all four puffs in the glowing mesh; MergeParts only asks whether it is
// above 0. The origin is the middle of the main puff, so whoever places the cloud sets its height.
Prop Cloud() {
  return {"Cloud",
          {P(Primitive::Sphere, {0, 0, 0}, {3, 1.8f, 2}, kWhite, {}, 0, 0.35f),
           P(Primitive::Sphere, {1.5f, -0.3f, 0.2f}, {2, 1.3f, 1.6f}, kWhite, {}, 0, 0.35f),
           P(Primitive::Sphere, {-1.4f, -0.35f, -0.1f}, {2.2f, 1.2f, 1.6f}, kWhite, {}, 0, 0.35f),
           P(Primitive::Sphere, {0.4f, 0.6f, -0.2f}, {1.8f, 1.4f, 1.5f}, kWhite, {}, 0, 0.35f)}};
}

// Each arm is two capsules, a link tipped 70 degrees out from the trunk and an upright piece at
// its end. The flower sits at 2.62, right on the trunk's top at 2.6.
Prop Cactus(Color colour, Color flower) {
  return {"Cactus",
          {P(Primitive::Capsule, {0, 1.3f, 0}, {0.7f, 2.6f, 0.7f}, colour),
           P(Primitive::Capsule, {0.55f, 1.3f, 0}, {0.4f, 0.9f, 0.4f}, colour, {0, 0, -70}),
           P(Primitive::Capsule, {0.8f, 1.75f, 0}, {0.4f, 1, 0.4f}, colour),
           P(Primitive::Capsule, {-0.5f, 1.0f, 0}, {0.36f, 0.7f, 0.36f}, colour, {0, 0, 70}),
           P(Primitive::Capsule, {-0.7f, 1.3f, 0}, {0.36f, 0.8f, 0.36f}, colour),
           P(Primitive::Sphere, {0, 2.62f, 0}, {0.3f, 0.22f, 0.3f}, flower)}};
}

// The upper block starts at 2.3, sunk 0.1 into the lower one. The darker band is 0.1 wider and
// deeper than the lower block, so it stands out by 0.05 on every side instead of sharing its
// faces.
Prop Mesa(Color colour) {
  return {"Mesa",
          {P(Primitive::RoundedBox, {0, 1.2f, 0}, {4.5f, 2.4f, 3.5f}, colour, {}, 0.3f),
           P(Primitive::RoundedBox, {0.3f, 2.9f, 0.2f}, {3.2f, 1.2f, 2.6f}, Shade(colour, 1.1f), {},
             0.25f),
           P(Primitive::RoundedBox, {0, 1.3f, 0}, {4.6f, 0.25f, 3.6f}, Shade(colour, 0.82f), {},
             0.1f)}};
}

// Differing turns about y keep the blocks from lining up. The top one starts at about 1.55,
// slightly inside the big block's top at 1.6, so its 8 degree tilt opens less of a gap.
Prop IceBlock(Color colour) {
  return {"IceBlock",
          {P(Primitive::RoundedBox, {0, 0.8f, 0}, {1.6f, 1.6f, 1.6f}, colour, {0, 20, 0}, 0.12f),
           P(Primitive::RoundedBox, {1.1f, 0.5f, 0.6f}, {1, 1, 1}, Shade(colour, 1.1f), {0, 45, 0},
             0.1f),
           P(Primitive::RoundedBox, {0.1f, 1.9f, -0.1f}, {0.9f, 0.7f, 0.9f}, Shade(colour, 1.15f),
             {0, 35, 8}, 0.1f)}};
}

// The face looks along positive z: the nose is a cone tipped 90 degrees about x to point that way.
// The scarf's height is 2 * 0.15 * 0.5 = 0.15, since a torus's y size is multiplied by twice its
// tube radius.
Prop Snowman() {
  Color coal = Hex(0x2A2A3A);
  return {"Snowman",
          {P(Primitive::Sphere, {0, 0.7f, 0}, {1.5f, 1.4f, 1.5f}, kWhite),
           P(Primitive::Sphere, {0, 1.75f, 0}, {1.1f, 1, 1.1f}, kWhite),
           P(Primitive::Sphere, {0, 2.55f, 0}, {0.8f, 0.75f, 0.8f}, kWhite),
           P(Primitive::Cone, {0, 2.55f, 0.55f}, {0.14f, 0.45f, 0.14f}, Hex(0xFF8A1A), {90, 0, 0}),
           P(Primitive::Sphere, {-0.15f, 2.68f, 0.34f}, {0.09f, 0.09f, 0.05f}, coal),
           P(Primitive::Sphere, {0.15f, 2.68f, 0.34f}, {0.09f, 0.09f, 0.05f}, coal),
           P(Primitive::Torus, {0, 2.2f, 0}, {0.9f, 0.5f, 0.9f}, Hex(0xE8413C), {}, 0.15f),
           P(Primitive::Cylinder, {0, 3.0f, 0}, {0.55f, 0.4f, 0.55f}, coal),
           P(Primitive::Cylinder, {0, 2.82f, 0}, {0.85f, 0.05f, 0.85f}, coal)}};
}

// The side spikes lean 25 degrees away from the main one, each toward the side it stands on. All
// three glow, so they land in the same mesh.
Prop Crystal(Color colour) {
  return {"Crystal",
          {P(Primitive::Cone, {0, 1, 0}, {0.8f, 2, 0.8f}, colour, {}, 0, 0.45f),
           P(Primitive::Cone, {0.5f, 0.6f, 0.1f}, {0.5f, 1.3f, 0.5f}, Shade(colour, 1.1f),
             {0, 0, -25}, 0, 0.45f),
           P(Primitive::Cone, {-0.4f, 0.5f, -0.2f}, {0.45f, 1.1f, 0.45f}, Shade(colour, 0.9f),
             {10, 0, 25}, 0, 0.45f)}};
}

Prop Lollipop(Color swirl) {
  return {"Lollipop",
          {P(Primitive::Cylinder, {0, 1.4f, 0}, {0.14f, 2.8f, 0.14f}, kWhite),
           P(Primitive::Cylinder, {0, 3.2f, 0}, {1.6f, 0.3f, 1.6f}, swirl, {90, 0, 0}),
           P(Primitive::Torus, {0, 3.2f, 0.02f}, {1.1f, 1.1f, 1.1f}, kWhite, {90, 0, 0}, 0.08f),
           P(Primitive::Torus, {0, 3.2f, 0.02f}, {0.6f, 0.6f, 0.6f}, kWhite, {90, 0, 0}, 0.12f)}};
}

// The sphere's centre is at 0.2, so its lowest 0.6 lies below the ground and a dome 1 high
// remains. The darker disc is slightly wider than the sphere at ground level and shows as a rim.
Prop Gumdrop(Color colour) {
  return {"Gumdrop",
          {P(Primitive::Sphere, {0, 0.2f, 0}, {1.4f, 1.6f, 1.4f}, colour),
           P(Primitive::Cylinder, {0, 0.1f, 0}, {1.38f, 0.2f, 1.38f}, Shade(colour, 0.85f))}};
}

// The dough's height is 2 * 0.25 * 1.8 = 0.9, so a centre at 0.45 rests it on the ground. Changing
// the tube radius or the y size moves its underside.
Prop Donut(Color frosting) {
  return {"Donut",
          {P(Primitive::Torus, {0, 0.45f, 0}, {2, 1.8f, 2}, Hex(0xE0A060), {}, 0.25f),
           P(Primitive::Torus, {0, 0.6f, 0}, {1.95f, 1.2f, 1.95f}, frosting, {}, 0.22f)}};
}

// The frosting is wider than the case and starts at 0.65, below the case's top at 1, which hides
// the rim.
Prop Cupcake(Color frosting) {
  return {"Cupcake",
          {P(Primitive::Cylinder, {0, 0.5f, 0}, {1.4f, 1, 1.4f}, Hex(0xFFB3C7)),
           P(Primitive::Sphere, {0, 1.15f, 0}, {1.6f, 1, 1.6f}, frosting),
           P(Primitive::Sphere, {0, 1.75f, 0}, {0.9f, 0.7f, 0.9f}, Shade(frosting, 1.1f)),
           P(Primitive::Sphere, {0, 2.2f, 0}, {0.35f, 0.35f, 0.35f}, Hex(0xE8213C))}};
}

// Only the globe glows, so this prop is split between the glowing mesh and the lit one. The post
// ends at 3.5, inside the globe, which begins at 3.3.
Prop Lamp(Color light) {
  Color iron = Hex(0x3A4058);
  return {"Lamp",
          {P(Primitive::Cylinder, {0, 0.15f, 0}, {0.6f, 0.3f, 0.6f}, iron),
           P(Primitive::Cylinder, {0, 1.8f, 0}, {0.16f, 3.4f, 0.16f}, iron),
           P(Primitive::Sphere, {0, 3.7f, 0}, {0.8f, 0.8f, 0.8f}, light, {}, 0, 1),
           P(Primitive::Cone, {0, 4.2f, 0}, {0.9f, 0.4f, 0.9f}, iron)}};
}

// The backrest is at negative z, so the seat faces positive z. The legs end at about 0.545, within
// the seat board's 0.49 to 0.61.
Prop Bench() {
  Color wood = Hex(0xA8693F), iron = Hex(0x3A4058);
  return {"Bench",
          {P(Primitive::Box, {0, 0.55f, 0}, {2.2f, 0.12f, 0.6f}, wood),
           P(Primitive::Box, {0, 1.0f, -0.28f}, {2.2f, 0.5f, 0.1f}, wood),
           P(Primitive::Box, {-0.9f, 0.27f, 0}, {0.1f, 0.55f, 0.5f}, iron),
           P(Primitive::Box, {0.9f, 0.27f, 0}, {0.1f, 0.55f, 0.5f}, iron)}};
}

Prop Firefly(Color light) {
  return {"Firefly", {P(Primitive::Sphere, {0, 0, 0}, {0.18f, 0.18f, 0.18f}, light, {}, 0, 1)}};
}

Prop PalmTree() {
  Prop p{"PalmTree", {}};
  Color trunk = Hex(0xB07A4A);
  for (int i = 0; i < 6; ++i) {
    float t = static_cast<float>(i);
    // The x offset grows with the square of t, from 0 to 0.4, which bends the trunk instead of
    // just slanting it, and the tilt grows along with it. Pieces are 0.75 tall and 0.7 apart, so
    // they overlap slightly.
    p.parts.push_back(P(Primitive::Cylinder, {0.08f * t * t * 0.2f, 0.35f + 0.7f * t, 0},
                        {0.5f - 0.04f * t, 0.75f, 0.5f - 0.04f * t},
                        i % 2 ? trunk : Shade(trunk, 0.85f), {0, 0, -4 * t}));
  }
  // Just above the last trunk piece and a little further along the bend. Fronds and coconut are
  // placed from here, so it must follow any change to the trunk.
  Vector3 top{0.6f, 4.3f, 0};
  for (int i = 0; i < 6; ++i) {
    float yaw = 60.0f * static_cast<float>(i);
    float a = yaw * engine::kDeg2Rad;
    // The same angle sets the frond's place and its yaw, so its long z axis points outward, and
    // the pitch of 25 droops the outer end. At 1.1 out with a half-length of 1.2, the inner ends
    // meet around the top.
    p.parts.push_back(P(Primitive::Sphere, top + Vector3{std::sin(a), -0.25f, std::cos(a)} * 1.1f,
                        {0.7f, 0.16f, 2.4f}, Hex(i % 2 ? 0x2FBF4A : 0x24A04A), {25, yaw, 0}));
  }
  p.parts.push_back(P(Primitive::Sphere, top + Vector3{0.2f, -0.3f, 0.15f}, {0.35f, 0.35f, 0.35f},
                      Hex(0x6B4A2A)));
  return p;
}

// The pole stops at 2.8, inside the canopy, which spans 2.5 to 3.3; the knob covers the tip.
Prop Umbrella(Color canopy) {
  return {"Umbrella",
          {P(Primitive::Cylinder, {0, 1.4f, 0}, {0.1f, 2.8f, 0.1f}, kWhite),
           P(Primitive::Cone, {0, 2.9f, 0}, {3.2f, 0.8f, 3.2f}, canopy),
           P(Primitive::Sphere, {0, 3.35f, 0}, {0.2f, 0.2f, 0.2f}, kWhite)}};
}

// The rings are 1.02 across on a ball of 1, so they stand out by only 0.01 and look like painted
// stripes. The second is the first turned 90 degrees about z to stand upright.
Prop BeachBall() {
  return {
      "BeachBall",
      {P(Primitive::Sphere, {0, 0.5f, 0}, {1, 1, 1}, Hex(0xFF5E5E)),
       P(Primitive::Torus, {0, 0.5f, 0}, {1.02f, 0.5f, 1.02f}, kWhite, {}, 0.1f),
       P(Primitive::Torus, {0, 0.5f, 0}, {1.02f, 0.5f, 1.02f}, Hex(0x3D8BFF), {0, 0, 90}, 0.1f)}};
}

Prop Starfish(Color colour) {
  Prop p{"Starfish", {}};
  for (int i = 0; i < 5; ++i) {
    float yaw = 72.0f * static_cast<float>(i);
    float a = yaw * engine::kDeg2Rad;
    // A pitch of 90 lays the capsule flat and the yaw then points it outward, so its z size of
    // 0.12 becomes the height. With the centre 0.3 out and a half-length of 0.35, each arm passes
    // the middle by 0.05 and the five join up.
    p.parts.push_back(P(Primitive::Capsule, {0.3f * std::sin(a), 0.08f, 0.3f * std::cos(a)},
                        {0.25f, 0.7f, 0.12f}, colour, {90, yaw, 0}));
  }
  return p;
}

}  // namespace art::props
