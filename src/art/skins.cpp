/*
 * Defines the playable looks as data: each is a palette, a badge colour and a list of primitive
 * parts hung on bones. Small builders return the parts of one hat or body item, and Add joins them
 * into one list per skin. Four functions, one per rarity, fill lists of entries, and SkinTable
 * flattens these into Skin records, taking rarity from the list's place and the id from the
 * entry's place within it. Reordering entries therefore renumbers skins. The records leave here
 * with empty icons, which GenerateSkins fills later.
 */
#include "art/skins.hpp"

#include "art/paint.hpp"

namespace art {

std::string_view RarityName(Rarity rarity) {
  switch (rarity) {
    case Rarity::Common:
      return "Common";
    case Rarity::Rare:
      return "Rare";
    case Rarity::Epic:
      return "Epic";
    case Rarity::Legend:
      return "Legend";
  }
  // Reached only when the value matches no enumerator, for example after a cast from an
  // out-of-range integer. Such a value is reported as the lowest tier.
  return "Common";
}

namespace {

using Bone = engine::HumanBodyBones;

// Head space: joint at the neck, head centre at y 0.25, top at 0.51, face towards +z.
using Parts = std::vector<BonePart>;

// Positions are offsets from the bone's joint, so a part follows its bone. The defaults suit a
// plain part without rotation or glow. Since glow comes last, a glowing sphere or cone must pass
// an explicit 0 for param; in these tables only rounded boxes and tori are given a param.
BonePart Put(Bone bone, Primitive shape, Vector3 at, Vector3 size, Color color,
             Vector3 rotation = {}, float param = 0, float glow = 0) {
  // Part takes glow before param, the reverse of Put's own argument order. Both are floats, so
  // swapping them would compile and silently change shape and brightness.
  return {bone, Part{shape, at, size, rotation, color, glow, param}};
}

Color C(uint32_t rgb) {
  return Hex(rgb);
}

const Color kGold = C(0xFFC93C);
const Color kDarkGold = C(0xE09A1E);
const Color kWhite = C(0xF7F7FA);

// Appends in order and leaves the source untouched. The two lists must be different vectors,
// because insert may not read from the vector it is growing.
void Add(Parts& into, const Parts& more) {
  into.insert(into.end(), more.begin(), more.end());
}
void Add(Parts& into, const BonePart& one) {
  into.push_back(one);
}

// --- hair and hats -------------------------------------------------------------

Parts ShortHair(Color c) {
  return {Put(Bone::Head, Primitive::Sphere, {0, 0.43f, -0.03f}, {0.64f, 0.34f, 0.6f}, c),
          Put(Bone::Head, Primitive::RoundedBox, {0, 0.31f, -0.09f}, {0.62f, 0.44f, 0.38f}, c, {},
              0.17f),
          Put(Bone::Head, Primitive::RoundedBox, {0.06f, 0.45f, 0.2f}, {0.42f, 0.12f, 0.16f}, c,
              {-20, 0, -8}, 0.05f)};
}

// Starts from the full short hair and adds one sphere on each side, so a change to ShortHair also
// changes every skin with buns.
Parts Buns(Color c) {
  Parts p = ShortHair(c);
  p.push_back(Put(Bone::Head, Primitive::Sphere, {-0.27f, 0.5f, -0.04f}, {0.2f, 0.2f, 0.2f}, c));
  p.push_back(Put(Bone::Head, Primitive::Sphere, {0.27f, 0.5f, -0.04f}, {0.2f, 0.2f, 0.2f}, c));
  return p;
}

Parts Cap(Color dome, Color brim) {
  return {Put(Bone::Head, Primitive::Sphere, {0, 0.45f, -0.01f}, {0.64f, 0.36f, 0.6f}, dome),
          Put(Bone::Head, Primitive::RoundedBox, {0, 0.45f, 0.3f}, {0.44f, 0.04f, 0.24f}, brim,
              {-8, 0, 0}, 0.02f),
          Put(Bone::Head, Primitive::Sphere, {0, 0.63f, 0}, {0.07f, 0.05f, 0.07f}, brim)};
}

Parts Beanie(Color c, Color pompom) {
  return {Put(Bone::Head, Primitive::Sphere, {0, 0.45f, 0}, {0.64f, 0.42f, 0.6f}, c),
          Put(Bone::Head, Primitive::Torus, {0, 0.42f, 0}, {0.66f, 0.3f, 0.62f}, Shade(c, 0.8f), {},
              0.1f),
          Put(Bone::Head, Primitive::Sphere, {0, 0.68f, 0}, {0.16f, 0.16f, 0.16f}, pompom)};
}

Parts BucketHat(Color c) {
  return {
      Put(Bone::Head, Primitive::Cylinder, {0, 0.5f, 0}, {0.5f, 0.2f, 0.48f}, c),
      Put(Bone::Head, Primitive::Cone, {0, 0.43f, 0}, {0.78f, 0.12f, 0.74f}, Shade(c, 0.9f)),
      Put(Bone::Head, Primitive::Cylinder, {0, 0.61f, 0}, {0.44f, 0.04f, 0.42f}, Shade(c, 1.1f))};
}

Parts Headband(Color c) {
  return {Put(Bone::Head, Primitive::Torus, {0, 0.38f, 0}, {0.62f, 0.3f, 0.56f}, c, {}, 0.08f)};
}

// A torus lies flat around the head by default, as in Headband. Turning it 90 degrees about x
// stands it up so that it passes over the crown. The cups turn 90 degrees about z so that their
// flat faces point sideways, towards the ears.
Parts Headphones(Color band, Color cups) {
  return {
      Put(Bone::Head, Primitive::Torus, {0, 0.25f, 0}, {0.7f, 0.7f, 0.7f}, band, {90, 0, 0}, 0.04f),
      Put(Bone::Head, Primitive::Cylinder, {-0.31f, 0.24f, 0}, {0.2f, 0.1f, 0.2f}, cups,
          {0, 0, 90}),
      Put(Bone::Head, Primitive::Cylinder, {0.31f, 0.24f, 0}, {0.2f, 0.1f, 0.2f}, cups,
          {0, 0, 90})};
}

Parts Glasses(Color frame) {
  Parts p;
  // The sign s mirrors one lens to the other side: x is -0.115 on the first pass and 0.115 on the
  // second. The 90 degree turn stands each ring upright to face +z, and the small box added after
  // the loop bridges the gap between them.
  for (float s : {-1.0f, 1.0f}) {
    p.push_back(Put(Bone::Head, Primitive::Torus, {0.115f * s, 0.27f, 0.27f}, {0.17f, 0.17f, 0.17f},
                    frame, {90, 0, 0}, 0.09f));
  }
  p.push_back(Put(Bone::Head, Primitive::Box, {0, 0.28f, 0.28f}, {0.07f, 0.02f, 0.02f}, frame));
  return p;
}

Parts ChefHat() {
  return {Put(Bone::Head, Primitive::Cylinder, {0, 0.57f, 0}, {0.42f, 0.22f, 0.42f}, kWhite),
          Put(Bone::Head, Primitive::Sphere, {0, 0.72f, 0}, {0.56f, 0.3f, 0.54f}, kWhite)};
}

// The band is 0.47 wide against 0.46 for the crown of the hat. That small excess keeps it visible;
// at equal widths the two surfaces would coincide. SailorHat's ribbon relies on the same margin.
Parts StrawHat(Color straw, Color band) {
  return {Put(Bone::Head, Primitive::Cylinder, {0, 0.48f, 0}, {0.96f, 0.03f, 0.92f}, straw),
          Put(Bone::Head, Primitive::Cylinder, {0, 0.57f, 0}, {0.46f, 0.18f, 0.44f}, straw),
          Put(Bone::Head, Primitive::Cylinder, {0, 0.52f, 0}, {0.47f, 0.05f, 0.45f}, band)};
}

Parts SailorHat(Color c, Color ribbon) {
  return {Put(Bone::Head, Primitive::Cylinder, {0, 0.52f, 0}, {0.52f, 0.14f, 0.5f}, c),
          Put(Bone::Head, Primitive::Cylinder, {0, 0.47f, 0}, {0.54f, 0.05f, 0.52f}, ribbon)};
}

Parts AviatorCap(Color leather, Color lens) {
  Parts p = {
      Put(Bone::Head, Primitive::Sphere, {0, 0.42f, -0.02f}, {0.66f, 0.42f, 0.62f}, leather)};
  for (float s : {-1.0f, 1.0f}) {
    // A cylinder's round face points up at rest, so the 70 degree turn about x swings the goggle
    // lens most of the way towards +z, leaving it tipped slightly upwards on the forehead.
    p.push_back(Put(Bone::Head, Primitive::Cylinder, {0.12f * s, 0.5f, 0.24f},
                    {0.15f, 0.06f, 0.15f}, lens, {70, 0, 0}));
    p.push_back(Put(Bone::Head, Primitive::RoundedBox, {0.3f * s, 0.2f, 0.02f},
                    {0.06f, 0.2f, 0.14f}, leather, {}, 0.03f));
  }
  p.push_back(Put(Bone::Head, Primitive::Box, {0, 0.5f, 0.25f}, {0.1f, 0.03f, 0.03f},
                  Shade(leather, 0.7f), {-20, 0, 0}));
  return p;
}

// The glow applies to the gem alone; the gold band and tips stay unlit whatever is passed.
Parts Crown(Color gem, float glow) {
  Parts p = {Put(Bone::Head, Primitive::Cylinder, {0, 0.56f, 0}, {0.44f, 0.12f, 0.42f}, kGold)};
  for (int i = 0; i < 5; ++i) {
    // Spaces five tips 72 degrees apart, starting at the front. For i = 0 the tip is at x 0, z
    // 0.18; for i = 1 it is at about x 0.18, z 0.06. The radii 0.19 and 0.18 follow the slightly
    // oval band. The cast comes before the division because i / 5 in integers would be 0 for every
    // tip.
    float a = static_cast<float>(i) / 5 * 2 * engine::kPi;
    Vector3 at{0.19f * std::sin(a), 0.68f, 0.18f * std::cos(a)};
    p.push_back(Put(Bone::Head, Primitive::Cone, at, {0.1f, 0.16f, 0.1f}, kGold));
    p.push_back(Put(Bone::Head, Primitive::Sphere, at + Vector3{0, 0.09f, 0}, {0.06f, 0.06f, 0.06f},
                    kGold));
  }
  // The band's front surface is at z 0.21, half of its 0.42 depth, so a gem centred at 0.215
  // stands half out of it.
  p.push_back(Put(Bone::Head, Primitive::Sphere, {0, 0.56f, 0.215f}, {0.08f, 0.08f, 0.05f}, gem, {},
                  0, glow));
  return p;
}

// Spread scales only the sideways offset of 0.21, so 1.45 puts the horns about 0.30 from the
// middle. Tilt is in degrees and is applied with opposite signs, so a positive value leans the
// tips apart.
Parts Horns(Color c, float spread, float tilt) {
  return {Put(Bone::Head, Primitive::Cone, {-0.21f * spread, 0.55f, 0.02f}, {0.11f, 0.26f, 0.11f},
              c, {0, 0, tilt}),
          Put(Bone::Head, Primitive::Cone, {0.21f * spread, 0.55f, 0.02f}, {0.11f, 0.26f, 0.11f}, c,
              {0, 0, -tilt})};
}

Parts Halo(Color c) {
  return {Put(Bone::Head, Primitive::Torus, {0, 0.7f, 0}, {0.44f, 0.44f, 0.44f}, c, {-10, 0, 0},
              0.09f, 1.0f)};
}

Parts Visor(Color c) {
  return {Put(Bone::Head, Primitive::RoundedBox, {0, 0.28f, 0.23f}, {0.54f, 0.14f, 0.12f}, c, {},
              0.05f, 1.0f)};
}

// --- body extras ---------------------------------------------------------------

Parts Cape(Color c, Color trim) {
  Parts p = {Put(Bone::Chest, Primitive::RoundedBox, {0, -0.16f, -0.2f}, {0.5f, 0.64f, 0.04f}, c,
                 {6, 0, 0}, 0.02f),
             Put(Bone::Chest, Primitive::Capsule, {0, 0.22f, -0.05f}, {0.08f, 0.5f, 0.36f}, trim,
                 {0, 0, 90})};
  return p;
}

Parts Backpack(Color c, Color flap) {
  return {Put(Bone::Chest, Primitive::RoundedBox, {0, 0.02f, -0.25f}, {0.36f, 0.4f, 0.18f}, c, {},
              0.07f),
          Put(Bone::Chest, Primitive::RoundedBox, {0, 0.14f, -0.34f}, {0.3f, 0.14f, 0.04f}, flap,
              {}, 0.02f)};
}

Parts Scarf(Color c) {
  return {Put(Bone::Chest, Primitive::Torus, {0, 0.24f, 0}, {0.52f, 0.5f, 0.42f}, c, {}, 0.14f),
          Put(Bone::Chest, Primitive::RoundedBox, {0.12f, 0.08f, 0.17f}, {0.1f, 0.22f, 0.05f}, c,
              {0, 0, 10}, 0.03f)};
}

// The two cones take opposite quarter turns so that their points meet in the middle, where the
// darker sphere covers the join as a knot.
Parts BowTie(Color c) {
  return {Put(Bone::Chest, Primitive::Cone, {-0.055f, 0.2f, 0.17f}, {0.08f, 0.09f, 0.04f}, c,
              {0, 0, -90}),
          Put(Bone::Chest, Primitive::Cone, {0.055f, 0.2f, 0.17f}, {0.08f, 0.09f, 0.04f}, c,
              {0, 0, 90}),
          Put(Bone::Chest, Primitive::Sphere, {0, 0.2f, 0.175f}, {0.05f, 0.05f, 0.04f},
              Shade(c, 0.8f))};
}

// Only the buckle receives the glow; the strap never does. The buckle is centred at z 0.165,
// exactly on the strap's front surface, so half of its depth stands proud.
Parts Belt(Color c, Color buckle, float glow = 0) {
  return {
      Put(Bone::Hips, Primitive::RoundedBox, {0, 0.07f, 0}, {0.45f, 0.07f, 0.33f}, c, {}, 0.03f),
      Put(Bone::Hips, Primitive::RoundedBox, {0, 0.07f, 0.165f}, {0.1f, 0.08f, 0.03f}, buckle, {},
          0.01f, glow)};
}

// Each pad belongs to its own upper arm and not to the chest, so it moves with the arm.
Parts ShoulderPads(Color c, float glow = 0) {
  return {Put(Bone::LeftUpperArm, Primitive::Sphere, {-0.02f, 0.02f, 0}, {0.24f, 0.16f, 0.24f}, c,
              {}, 0, glow),
          Put(Bone::RightUpperArm, Primitive::Sphere, {0.02f, 0.02f, 0}, {0.24f, 0.16f, 0.24f}, c,
              {}, 0, glow)};
}

Parts Wristbands(Color c) {
  return {Put(Bone::LeftLowerArm, Primitive::Cylinder, {0, -0.16f, 0}, {0.15f, 0.06f, 0.15f}, c),
          Put(Bone::RightLowerArm, Primitive::Cylinder, {0, -0.16f, 0}, {0.15f, 0.06f, 0.15f}, c)};
}

// Each left part has a right twin. Mirroring across x = 0 negates the x position and the rotations
// about y and z, so all three signs must change together when a wing is adjusted. The lower pair
// is smaller and slightly darker, which separates it from the upper pair.
Parts Wings(Color c, float glow) {
  return {Put(Bone::Chest, Primitive::Sphere, {-0.3f, 0.08f, -0.24f}, {0.56f, 0.24f, 0.05f}, c,
              {0, 15, 28}, 0, glow),
          Put(Bone::Chest, Primitive::Sphere, {0.3f, 0.08f, -0.24f}, {0.56f, 0.24f, 0.05f}, c,
              {0, -15, -28}, 0, glow),
          Put(Bone::Chest, Primitive::Sphere, {-0.26f, -0.06f, -0.23f}, {0.4f, 0.16f, 0.05f},
              Shade(c, 0.92f), {0, 15, 10}, 0, glow),
          Put(Bone::Chest, Primitive::Sphere, {0.26f, -0.06f, -0.23f}, {0.4f, 0.16f, 0.05f},
              Shade(c, 0.92f), {0, -15, -10}, 0, glow)};
}

// The tip is placed by hand at the end of the tilted capsule. Half of the 0.3 length, tilted back
// 55 degrees, ends near y 0.03, z -0.36, and the cone sits just beyond that at y 0.04, z -0.4.
// Changing the length or angle means moving the cone as well.
Parts Tail(Color c, Color tip) {
  return {
      Put(Bone::Hips, Primitive::Capsule, {0, -0.06f, -0.24f}, {0.07f, 0.3f, 0.07f}, c,
          {-55, 0, 0}),
      Put(Bone::Hips, Primitive::Cone, {0, 0.04f, -0.4f}, {0.12f, 0.14f, 0.05f}, tip, {-20, 0, 0})};
}

Parts Spikes(Color c) {
  Parts p;
  for (int i = 0; i < 3; ++i) {
    // Steps down the back in intervals of 0.12, giving y 0.22, 0.10 and -0.02. The -80 degree turn
    // makes the cones point backwards with a slight upward lean.
    float y = 0.22f - 0.12f * static_cast<float>(i);
    p.push_back(
        Put(Bone::Chest, Primitive::Cone, {0, y, -0.17f}, {0.09f, 0.14f, 0.09f}, c, {-80, 0, 0}));
  }
  return p;
}

// One row of the table before it has a rarity or an id. Rows are written as positional braces, so
// the order of the fields matters. The badge stays a raw hex value until SkinTable converts it.
struct Entry {
  const char* name;
  Palette palette;
  Parts accessories;
  uint32_t badge;
};

// Sets only skin, shirt, pants and shoes. Eyes, eye glow and cheeks keep whatever Palette gives
// them, so skins that need others take the result into a local and change it before adding the
// entry.
Palette Colours(uint32_t skin, uint32_t shirt, uint32_t pants, uint32_t shoes) {
  return {C(skin), C(shirt), C(pants), C(shoes)};
}

// Position in the list becomes the id: Sunny is 1 and Skye is 6. A new skin belongs at the end,
// since inserting one earlier shifts the ids after it. Every entry in a tier repeats the same
// badge colour.
std::vector<Entry> CommonSkins() {
  std::vector<Entry> e;
  {
    Parts a = Cap(C(0xE8413C), C(0xF7F7FA));
    e.push_back({"Sunny", Colours(0xFFD9B8, 0xFFD23F, 0x3B6FD8, 0xE8413C), a, 0x9BD56A});
  }
  {
    Parts a = ShortHair(C(0x3A2A24));
    Add(a, Headband(C(0x37D6B4)));
    e.push_back({"Minty", Colours(0xE8B48F, 0x7EE8C8, 0x707A8C, 0xF7F7FA), a, 0x9BD56A});
  }
  {
    Parts a = Buns(C(0xF4C542));
    e.push_back({"Peachy", Colours(0xFFE0C8, 0xFF9E6B, 0x4FAE5C, 0x8E5A3C), a, 0x9BD56A});
  }
  {
    Parts a = Beanie(C(0xC04BD8), C(0xFFF1FA));
    e.push_back({"Berry", Colours(0xC98E6A, 0x8F5BD9, 0x3A3350, 0x2A2340), a, 0x9BD56A});
  }
  {
    Parts a = ShortHair(C(0x7A4A2A));
    Add(a, Headband(C(0xF7F7FA)));
    Add(a, Wristbands(C(0xF7F7FA)));
    e.push_back({"Sporty", Colours(0x8D5A3E, 0xE8413C, 0xF0F0F5, 0xE8413C), a, 0x9BD56A});
  }
  {
    Parts a = BucketHat(C(0xE8C07A));
    e.push_back({"Skye", Colours(0xFFD9B8, 0x7CC7FF, 0x2C3E7A, 0xF7F7FA), a, 0x9BD56A});
  }
  return e;
}

std::vector<Entry> RareSkins() {
  std::vector<Entry> e;
  {
    Parts a = ShortHair(C(0x4A2E1E));
    Add(a, Headphones(C(0x2A2A3A), C(0xFF5E8A)));
    Add(a, Backpack(C(0xFFB02E), C(0xE8413C)));
    e.push_back({"Rookie", Colours(0xFFD9B8, 0x3D8BFF, 0x2A3A5A, 0xFF5E8A), a, 0x4FA8FF});
  }
  {
    Parts a = ChefHat();
    Add(a, Scarf(C(0xE8413C)));
    e.push_back({"Chef", Colours(0xE8B48F, 0xF7F7FA, 0x3A3A4A, 0x2A2340), a, 0x4FA8FF});
  }
  {
    Parts a = AviatorCap(C(0x8E5A3C), C(0x6FE0FF));
    Add(a, Scarf(C(0xF7F7FA)));
    e.push_back({"Pilot", Colours(0xFFD9B8, 0xA8693F, 0x5A6A4A, 0x3A2A24), a, 0x4FA8FF});
  }
  {
    Parts a = SailorHat(C(0xF7F7FA), C(0x2C3E7A));
    Add(a, Put(Bone::Chest, Primitive::RoundedBox, {0, 0.16f, 0.12f}, {0.34f, 0.08f, 0.12f},
               C(0x2C3E7A), {}, 0.03f));
    // The lambda runs at once: it copies the hat and collar, adds a bow tie to the copy and
    // returns that as the accessory list. The local a itself stays without the tie.
    e.push_back({"Sailor", Colours(0xC98E6A, 0xF7F7FA, 0x2C3E7A, 0x2A2340),
                 [&] {
                   Parts b = a;
                   Add(b, BowTie(C(0xE8413C)));
                   return b;
                 }(),
                 0x4FA8FF});
  }
  {
    Parts a = StrawHat(C(0xF2CF6B), C(0xE8413C));
    // The bib uses the same blue as the pants, so the two read as one pair of overalls. Change
    // both colours together.
    Add(a, Put(Bone::Chest, Primitive::RoundedBox, {0, 0.02f, 0.16f}, {0.3f, 0.26f, 0.04f},
               C(0x3B6FD8), {}, 0.02f));
    e.push_back({"Farmer", Colours(0xE8B48F, 0xF5E6C8, 0x3B6FD8, 0x7A4A2A), a, 0x4FA8FF});
  }
  {
    Parts a = ShortHair(C(0x2A1E1A));
    Add(a, Glasses(C(0x2A2340)));
    Add(a, BowTie(C(0x37D6B4)));
    e.push_back({"Brainy", Colours(0x8D5A3E, 0xF5E6C8, 0x7A5A9A, 0x3A2A24), a, 0x4FA8FF});
  }
  return e;
}

std::vector<Entry> EpicSkins() {
  std::vector<Entry> e;
  const Color silver = C(0xC8D2E0);
  {
    Parts a = {
        Put(Bone::Head, Primitive::Sphere, {0, 0.45f, 0}, {0.66f, 0.42f, 0.62f}, silver),
        Put(Bone::Head, Primitive::Torus, {0, 0.4f, 0}, {0.68f, 0.3f, 0.64f}, kDarkGold, {}, 0.1f),
        Put(Bone::Head, Primitive::Sphere, {0, 0.08f, 0.2f}, {0.4f, 0.26f, 0.2f}, C(0xE0662A))};
    // The wide spread and the 55 degree tilt make these horns leave the sides of the helmet
    // instead of standing on top as they do for the other horned skins.
    Add(a, Horns(C(0xF5EDDC), 1.45f, 55));
    // Turning the flat cylinder 90 degrees about x makes its round face point backwards, like a
    // shield carried on the back. The gold boss sits slightly further out at z -0.26 so that it
    // shows.
    Add(a, {Put(Bone::Chest, Primitive::Cylinder, {0, 0.04f, -0.22f}, {0.46f, 0.06f, 0.46f},
                C(0x8E5A3C), {90, 0, 0}),
            Put(Bone::Chest, Primitive::Sphere, {0, 0.04f, -0.26f}, {0.12f, 0.12f, 0.06f}, kGold)});
    e.push_back({"Viking", Colours(0xFFD9B8, 0x6B8E4E, 0x7A4A2A, 0x3A2A24), a, 0xB066FF});
  }
  {
    Color black = C(0x2A2A3A);
    // The hood spans y 0.24 to 0.62 and the mask y 0 to 0.2, which leaves a gap between them for
    // the eyes. Enlarging either piece can close it.
    Parts a = {Put(Bone::Head, Primitive::Sphere, {0, 0.43f, -0.02f}, {0.65f, 0.38f, 0.61f}, black),
               Put(Bone::Head, Primitive::RoundedBox, {0, 0.1f, 0.05f}, {0.6f, 0.2f, 0.5f}, black,
                   {}, 0.1f),
               Put(Bone::Head, Primitive::Torus, {0, 0.38f, 0}, {0.64f, 0.3f, 0.58f}, C(0xE8413C),
                   {}, 0.08f),
               Put(Bone::Head, Primitive::RoundedBox, {0.1f, 0.32f, -0.34f}, {0.06f, 0.26f, 0.03f},
                   C(0xE8413C), {30, 0, 25}, 0.01f),
               Put(Bone::Chest, Primitive::RoundedBox, {0.05f, 0.08f, -0.22f}, {0.06f, 0.7f, 0.04f},
                   C(0x8FF5FF), {0, 0, 35}, 0.01f, 0.8f),
               Put(Bone::Chest, Primitive::Cylinder, {-0.13f, 0.33f, -0.23f}, {0.07f, 0.1f, 0.07f},
                   C(0x3A3350), {0, 0, 35})};
    Palette p = Colours(0xE8B48F, 0x2A2A3A, 0x2A2A3A, 0x1A1A24);
    e.push_back({"Ninja", p, a, 0xB066FF});
  }
  {
    // The helmet's front is at z 0.31 and the visor reaches 0.32, so the visor stands out by only
    // 0.01. Deepening the helmet without moving the visor would bury it.
    Parts a = {
        Put(Bone::Head, Primitive::RoundedBox, {0, 0.26f, 0}, {0.7f, 0.62f, 0.62f}, kWhite, {},
            0.26f),
        Put(Bone::Head, Primitive::RoundedBox, {0, 0.27f, 0.27f}, {0.5f, 0.36f, 0.1f}, C(0x2C3E7A),
            {}, 0.1f),
        Put(Bone::Head, Primitive::Sphere, {-0.12f, 0.35f, 0.32f}, {0.1f, 0.05f, 0.02f},
            C(0xA8E8FF)),
        Put(Bone::Head, Primitive::Cylinder, {0.26f, 0.64f, 0}, {0.025f, 0.2f, 0.025f}, silver),
        Put(Bone::Head, Primitive::Sphere, {0.26f, 0.75f, 0}, {0.07f, 0.07f, 0.07f}, C(0xFF4D6D),
            {}, 0, 1)};
    Add(a, Backpack(C(0xDDE3EE), C(0xFF8A1A)));
    Add(a, Belt(C(0xFF8A1A), silver));
    e.push_back({"Astronaut", Colours(0xFFD9B8, 0xF0F2F8, 0xF0F2F8, 0x7A8499), a, 0xB066FF});
  }
  {
    Parts a = ShortHair(C(0x2A1E1A));
    Add(a, Horns(C(0xB01E2E), 1.0f, 18));
    Add(a, Cape(C(0x3A1E3A), C(0xB01E2E)));
    Add(a, Tail(C(0xE8413C), C(0xB01E2E)));
    Palette p = Colours(0xFF8A7A, 0xE8413C, 0x3A1E3A, 0x2A1E1A);
    // Eye colour and glow are not arguments of Colours, so they must be set before p is copied
    // into the entry.
    p.eyes = C(0xFFE14A);
    p.eyeGlow = 0.7f;
    e.push_back({"Imp", p, a, 0xB066FF});
  }
  {
    Parts a = {
        Put(Bone::Head, Primitive::RoundedBox, {0, 0.28f, 0}, {0.66f, 0.62f, 0.6f}, silver, {},
            0.22f),
        Put(Bone::Head, Primitive::Box, {0, 0.29f, 0.3f}, {0.44f, 0.05f, 0.04f}, C(0x1A1A24)),
        Put(Bone::Head, Primitive::Capsule, {0, 0.7f, -0.05f}, {0.12f, 0.34f, 0.24f}, C(0xE8413C),
            {-30, 0, 0})};
    Add(a, ShoulderPads(silver));
    Add(a, Belt(C(0x7A4A2A), kGold));
    Add(a, {Put(Bone::Chest, Primitive::RoundedBox, {0, 0.1f, 0.15f}, {0.34f, 0.26f, 0.06f}, silver,
                {}, 0.05f)});
    e.push_back({"Knight", Colours(0xFFD9B8, 0x3B6FD8, 0x8A93A8, 0x5A6278), a, 0xB066FF});
  }
  {
    Color purple = C(0x6A3FC8);
    // The staff and its orb hang on the right lower arm so that they move with it. The orb is
    // placed by hand: half of the 0.42 staff, turned 70 degrees from its centre at y -0.3, z 0.12,
    // ends near y -0.23, z 0.32, where the orb sits.
    Parts a = {
        Put(Bone::Head, Primitive::Cylinder, {0, 0.49f, 0}, {0.92f, 0.03f, 0.88f}, purple),
        Put(Bone::Head, Primitive::Cone, {0, 0.8f, -0.05f}, {0.52f, 0.62f, 0.5f}, purple,
            {-12, 0, 0}),
        Put(Bone::Head, Primitive::Cylinder, {0, 0.53f, 0}, {0.5f, 0.05f, 0.48f}, C(0xFFC93C)),
        Put(Bone::Head, Primitive::Sphere, {0.1f, 0.7f, 0.15f}, {0.07f, 0.07f, 0.04f}, C(0xFFE14A),
            {}, 0, 1),
        Put(Bone::RightLowerArm, Primitive::Cylinder, {0, -0.3f, 0.12f}, {0.04f, 0.42f, 0.04f},
            C(0x8E5A3C), {70, 0, 0}),
        Put(Bone::RightLowerArm, Primitive::Sphere, {0, -0.23f, 0.33f}, {0.1f, 0.1f, 0.1f},
            C(0x6FE0FF), {}, 0, 1)};
    Add(a, Cape(C(0x3A2A7A), C(0xFFC93C)));
    e.push_back({"Wizard", Colours(0xFFE0C8, 0x8F5BD9, 0x3A2A7A, 0x2A2340), a, 0xB066FF});
  }
  return e;
}

std::vector<Entry> LegendSkins() {
  std::vector<Entry> e;
  {
    Parts a = ShortHair(C(0xF2F2F7));
    Add(a, Crown(C(0xFF3355), 1));
    Add(a, Cape(C(0xC8102E), kGold));
    Add(a, Belt(kGold, C(0x49E6D6), 1));
    Add(a, ShoulderPads(kGold));
    Add(a, {Put(Bone::Head, Primitive::Sphere, {0, 0.06f, 0.17f}, {0.36f, 0.22f, 0.22f},
                C(0xF5F0E8))});
    e.push_back({"King", Colours(0xFFD9B8, 0xF0F0F5, 0xC8102E, 0xE09A1E), a, 0xFFB21E});
  }
  {
    Parts a = Halo(C(0xFFE680));
    Add(a, Wings(kWhite, 0.15f));
    Add(a, Buns(C(0xFFE9A0)));
    Add(a, Belt(kGold, kGold));
    Add(a, Wristbands(kGold));
    e.push_back({"Angel", Colours(0xFFE8D8, 0xFFFFFF, 0xFFF4D6, 0xFFC93C), a, 0xFFB21E});
  }
  {
    Color neon = C(0x2EF2FF);
    // The visor reaches z 0.29 while the head shell added next stops at 0.27, so the glowing strip
    // remains visible in front of it.
    Parts a = Visor(neon);
    Add(a, {Put(Bone::Head, Primitive::RoundedBox, {0, 0.3f, -0.02f}, {0.64f, 0.58f, 0.58f},
                C(0x3A4058), {}, 0.22f),
            Put(Bone::Head, Primitive::Cylinder, {-0.24f, 0.64f, 0}, {0.025f, 0.22f, 0.025f},
                C(0xC8D2E0)),
            Put(Bone::Head, Primitive::Sphere, {-0.24f, 0.76f, 0}, {0.07f, 0.07f, 0.07f},
                C(0xFF3DF2), {}, 0, 1)});
    Add(a, ShoulderPads(C(0x3A4058)));
    Add(a, Backpack(C(0x3A4058), neon));
    Add(a, Belt(C(0x2A2A3A), neon, 1));
    // The same offset serves all four limbs because it is measured from each bone's own joint.
    // Every ring ends up 0.1 below its joint.
    for (Bone b :
         {Bone::LeftLowerLeg, Bone::RightLowerLeg, Bone::LeftUpperArm, Bone::RightUpperArm}) {
      a.push_back(Put(b, Primitive::Cylinder, {0, -0.1f, 0}, {0.2f, 0.035f, 0.2f}, neon, {}, 0, 1));
    }
    a.push_back(Put(Bone::Chest, Primitive::RoundedBox, {0, 0.1f, 0.165f}, {0.12f, 0.12f, 0.03f},
                    C(0xFF3DF2), {}, 0.03f, 1));
    e.push_back({"Cyber", Colours(0xC8D2E0, 0x2A2A3A, 0x2A2A3A, 0x3A4058), a, 0xFFB21E});
  }
  {
    // Kept as a raw number because Colours takes hex values while the part builders take a Color.
    // Sharing it keeps the shirt, tail and head cover the same green.
    const uint32_t greenHex = 0x2FBF4A;
    Color green = C(greenHex);
    Parts a = Horns(kGold, 1.1f, 22);
    Add(a, Wings(C(0x1E8A5A), 0));
    Add(a, Spikes(kGold));
    Add(a, Tail(green, kGold));
    Add(a, {Put(Bone::Head, Primitive::Sphere, {0, 0.42f, -0.03f}, {0.64f, 0.36f, 0.6f}, green)});
    Palette p = Colours(0x8EE07A, greenHex, 0x1E8A5A, 0x145A3A);
    p.eyes = C(0xFFB21E);
    p.eyeGlow = 1;
    p.cheeks = C(0xF5E66B);
    e.push_back({"Dragon", p, a, 0xFFB21E});
  }
  {
    Parts a;
    const uint32_t flames[] = {0xFF5A1E, 0xFF8A1A, 0xFFC93C};
    for (int i = 0; i < 5; ++i) {
      // Builds a fan of five flames, tallest in the middle. x runs from -0.2 to 0.2, h is 0.3,
      // 0.38, 0.46, 0.38, 0.3, and the tilt goes from 12 to -12 degrees so the outer flames lean
      // outwards. Adding h / 2 to the height keeps every base at y 0.48. The colour index runs 1,
      // 2, 0, 1, 2, so neighbours differ.
      float x = -0.2f + 0.1f * static_cast<float>(i);
      float h = 0.3f + (i == 2 ? 0.16f : (i % 2 ? 0.08f : 0.0f));
      a.push_back(Put(Bone::Head, Primitive::Cone, {x, 0.48f + h / 2, -0.02f}, {0.2f, h, 0.36f},
                      C(flames[(i + 1) % 3]), {0, 0, -x * 60}, 0, 0.9f));
    }
    // Repeats the size and place of ShortHair's back piece, because ShortHair has no glow
    // argument. A change to one does not reach the other.
    Add(a, Put(Bone::Head, Primitive::RoundedBox, {0, 0.31f, -0.09f}, {0.62f, 0.44f, 0.38f},
               C(0xFF5A1E), {}, 0.17f, 0.6f));
    Add(a, {Put(Bone::Head, Primitive::Sphere, {0, 0.43f, -0.02f}, {0.64f, 0.32f, 0.6f},
                C(0xFF5A1E), {}, 0, 0.6f)});
    Add(a, ShoulderPads(kGold));
    Add(a, Wings(C(0xFF8A1A), 0.7f));
    Add(a, Belt(kGold, C(0xFF3355), 1));
    e.push_back({"Blaze", Colours(0xFFD9B8, 0xE8413C, 0x3A1E2A, 0xFFC93C), a, 0xFFB21E});
  }
  {
    Parts a = {Put(Bone::Head, Primitive::Torus, {0, 0.3f, 0}, {0.86f, 0.2f, 0.86f}, C(0xB98CFF),
                   {18, 0, 8}, 0.04f, 1)};
    // The stars lie 0.42 to 0.43 from the head's vertical axis, close to the ring's outer radius
    // of 0.43, at different heights and sides so that some show from most angles.
    const Vector3 stars[] = {{0.42f, 0.38f, 0.05f}, {-0.38f, 0.2f, 0.2f}, {0.1f, 0.28f, -0.42f}};
    for (const Vector3& s : stars) {
      a.push_back(
          Put(Bone::Head, Primitive::Sphere, s, {0.08f, 0.08f, 0.08f}, C(0xFFF1A8), {}, 0, 1));
    }
    Add(a, Crown(C(0x6FE0FF), 1));
    Add(a, Cape(C(0x1E1E5A), C(0xB98CFF)));
    Palette p = Colours(0x7A6AE8, 0x2A2A7A, 0x1E1E5A, 0xB98CFF);
    p.eyes = C(0xFFF1A8);
    p.eyeGlow = 1;
    p.cheeks = C(0xFF8AD8);
    e.push_back({"Galaxy", p, a, 0xFFB21E});
  }
  return e;
}

}  // namespace

std::vector<Skin> SkinTable() {
  std::vector<Skin> skins;
  // The index into this array is cast straight to Rarity, so the lists must stand in the order of
  // the enumerators.
  const std::vector<Entry> groups[kRarityCount] = {CommonSkins(), RareSkins(), EpicSkins(),
                                                   LegendSkins()};
  for (int r = 0; r < kRarityCount; ++r) {
    // Ids restart at 1 for each tier: Sunny, Rookie, Viking and King all have id 1. Only rarity
    // and id together identify a skin.
    int id = 1;
    for (const Entry& entry : groups[r]) {
      skins.push_back({static_cast<Rarity>(r),
                       id++,
                       entry.name,
                       entry.palette,
                       entry.accessories,
                       C(entry.badge),
                       {}});
    }
  }
  return skins;
}

}  // namespace art
