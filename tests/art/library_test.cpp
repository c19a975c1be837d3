/*
 * Checks the generated art library as a whole: generation repeats to the same bytes, lookups by
 * name or id succeed or log, and materials, sceneries and UI sprites keep the properties the
 * game's drawing relies on. Nearly everything reads the one library from SharedLibrary(); only the
 * repeat test generates art of its own and compares it by hash. Where logging matters, a
 * LogCapture must be alive before the call it watches. Pixel checks index the RGBA bytes directly,
 * four to a pixel.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "art/test_support.hpp"

namespace art {
namespace {

using test::SharedLibrary;

// Feeds the library's fields to one Hasher in a fixed order, so two results are comparable only
// when both come from this function. A field takes part only if it is named here; one added to the
// library needs a line of its own before the repeat test notices it.
uint64_t HashLibrary(const Library& lib) {
  test::Hasher h;
  for (const Picture& p : lib.pictures)
    h.Text(p.name), h.Add(p.billboard), h.Add(p.floor), h.Pod(p.color);
  for (const engine::Image& i : lib.countdown)
    h.Add(i);
  for (const PlatformMaterial& m : lib.platforms)
    h.Text(m.name), h.Pod(m.color), h.Add(m.texture);
  for (const Scenery& s : lib.sceneries) {
    h.Text(s.name), h.Add(s.groundTexture), h.Pod(s.skyTop), h.Pod(s.fog), h.Pod(s.fogDensity);
    for (const Prop& p : s.props)
      for (const Part& part : p.parts)
        h.Add(part);
    for (const PropPlacement& p : s.placements)
      h.Pod(p.prop), h.Pod(p.position), h.Pod(p.yaw), h.Pod(p.scale);
  }
  for (const Skin& s : lib.skins) {
    h.Text(s.name), h.Add(s.icon), h.Pod(s.palette);
    // The meshes are built from the skin at this point, so the hash covers what CharacterMeshes
    // makes of it.
    for (const BoneMesh& m : CharacterMeshes(s))
      h.Add(m.mesh);
  }
  // Pointers, because an initializer list of images would copy their pixels.
  for (const engine::Image* i : {&lib.ui.joystickBase, &lib.ui.joystickKnob, &lib.ui.particle,
                                 &lib.ui.shadow, &lib.ui.panel, &lib.ui.coin}) {
    h.Add(*i);
  }
  for (const NamedImage& i : lib.ui.emoji)
    h.Add(i.image);
  for (const NamedImage& i : lib.ui.icons)
    h.Add(i.image);
  for (const engine::NamedSound& s : lib.sounds)
    h.Text(s.name), h.Add(s.sound);
  return h.value();
}

TEST(Library, GeneratesTheSameBytesEveryTime) {
  test::LogCapture log;
  Library again = GenerateLibrary();
  // Checked before SharedLibrary() is called, so the lines belong to this generation alone. The
  // message reads lines[0] only when the expectation fails, and then there is a line to read.
  EXPECT_TRUE(log.lines.empty()) << "generation complained: " << log.lines[0];
  EXPECT_EQ(HashLibrary(again), HashLibrary(SharedLibrary()));
  // Pieces generated on their own match the library's.
  EXPECT_EQ(test::HashOf(GeneratePictures()[3].floor),
            test::HashOf(SharedLibrary().pictures[3].floor));
  EXPECT_EQ(test::HashOf(GenerateSkins().back().icon),
            test::HashOf(SharedLibrary().skins.back().icon));
}

TEST(Library, UnknownNamesLogAndReturnNothing) {
  // Fetched before the capture starts, so anything logged in getting the library stays out of the
  // count at the end.
  const Library& lib = SharedLibrary();
  test::LogCapture log;
  EXPECT_EQ(lib.FindSound("sfxNope"), nullptr);
  EXPECT_TRUE(log.Contains("sfxNope"));
  // Ids 0 and 7 lie just outside the range: 1 and 6 are found in the test of known names.
  EXPECT_EQ(lib.FindSkin(Rarity::Epic, 0), nullptr);
  EXPECT_EQ(lib.FindSkin(Rarity::Epic, 7), nullptr);
  EXPECT_TRUE(log.Contains("Epic 7"));
  EXPECT_EQ(lib.FindSkin("Mythic", 1), nullptr);
  EXPECT_TRUE(log.Contains("Mythic"));
  EXPECT_EQ(lib.FindEmoji("Sneeze"), nullptr);
  EXPECT_EQ(lib.FindIcon(""), nullptr);
  // Six failed lookups, six lines: each miss logs once, also when the rarity is given as text.
  EXPECT_EQ(log.lines.size(), 6u);
}

TEST(Library, KnownNamesAreFound) {
  const Library& lib = SharedLibrary();
  test::LogCapture log;
  const Skin* starter = lib.FindSkin("Rare", 1);
  ASSERT_NE(starter, nullptr);
  EXPECT_EQ(starter->rarity, Rarity::Rare);
  EXPECT_EQ(starter->id, 1);
  EXPECT_EQ(lib.FindSkin(Rarity::Legend, 6)->id, 6);
  EXPECT_NE(lib.FindSound("BGGamePlay"), nullptr);
  EXPECT_NE(lib.FindEmoji("Grin"), nullptr);
  EXPECT_NE(lib.FindIcon("Gear"), nullptr);
  EXPECT_TRUE(log.lines.empty());
}

TEST(PlatformMaterials, EightNamedDistinctTiles) {
  const auto& materials = SharedLibrary().platforms;
  ASSERT_EQ(materials.size(), static_cast<size_t>(kPlatformMaterialCount));
  std::set<std::string> names;
  for (size_t i = 0; i < materials.size(); ++i) {
    const PlatformMaterial& m = materials[i];
    names.insert(m.name);
    ASSERT_EQ(m.texture.width, kMaterialSize);
    // Alpha is the fourth byte of each pixel: 3, 7, 11 and so on.
    for (size_t a = 3; a < m.texture.rgba.size(); a += 4)
      ASSERT_EQ(m.texture.rgba[a], 255) << m.name;
    // The texture is the named colour with a subtle pattern: close on average, not flat.
    EXPECT_LT(test::ColourDistance(test::MeanColour(m.texture), m.color), 0.08f) << m.name;
    std::set<uint32_t> shades;
    for (size_t p = 0; p < m.texture.rgba.size(); p += 4) {
      // Packs red, green and blue into one number, so the set counts distinct colours: 1, 2, 3
      // becomes 0x010203.
      shades.insert(m.texture.rgba[p] << 16 | m.texture.rgba[p + 1] << 8 | m.texture.rgba[p + 2]);
    }
    EXPECT_GT(shades.size(), 8u) << m.name;
    for (size_t j = 0; j < i; ++j)
      EXPECT_GT(test::ColourDistance(m.color, materials[j].color), 0.1f);
  }
  EXPECT_EQ(names.size(), materials.size());
}

TEST(Sceneries, SixSetsWithPropsAroundTheArena) {
  const auto& sets = SharedLibrary().sceneries;
  ASSERT_EQ(sets.size(), static_cast<size_t>(kSceneryCount));
  std::set<std::string> names;
  for (size_t i = 0; i < sets.size(); ++i) {
    const Scenery& s = sets[i];
    names.insert(s.name);
    EXPECT_GE(s.props.size(), 4u) << s.name;
    EXPECT_GE(s.placements.size(), 20u) << s.name;
    EXPECT_GT(s.fogDensity, 0) << s.name;
    EXPECT_LT(s.groundHeight, 0) << s.name;
    EXPECT_EQ(s.groundTexture.width, kGroundTextureSize);
    std::set<int> used;
    for (const PropPlacement& p : s.placements) {
      ASSERT_GE(p.prop, 0);
      ASSERT_LT(p.prop, static_cast<int>(s.props.size())) << s.name;
      used.insert(p.prop);
      // Distance from the origin on the ground plane, height ignored: x 8, z 6 gives exactly 10
      // and fails, x 8, z 7 gives about 10.6 and passes.
      EXPECT_GT(std::hypot(p.position.x, p.position.z), 10.0f) << s.name << ": prop on the arena";
      EXPECT_GE(p.position.y, s.groundHeight) << s.name;
      EXPECT_GT(p.scale, 0);
    }
    // The indices were asserted to be in range above, so equal counts mean no prop is left out.
    EXPECT_EQ(used.size(), s.props.size()) << s.name << ": every prop is placed";
    for (const Prop& prop : s.props)
      EXPECT_FALSE(prop.parts.empty()) << prop.name;
    for (size_t j = 0; j < i; ++j) {
      // The two distances are added, so sceneries may share a ground colour if their skies differ
      // enough: 0 + 0.2 passes, 0.07 + 0.07 does not.
      EXPECT_GT(test::ColourDistance(s.ground, sets[j].ground) +
                    test::ColourDistance(s.skyTop, sets[j].skyTop),
                0.15f)
          << s.name << " vs " << sets[j].name;
    }
  }
  EXPECT_EQ(names.size(), sets.size());
}

TEST(Sceneries, GroundTexturesTile) {
  // Opposite edges match closely, so repeating the texture shows no seam.
  for (const Scenery& s : SharedLibrary().sceneries) {
    const engine::Image& t = s.groundTexture;
    double seam = 0, inside = 0;
    for (int y = 0; y < t.height; ++y) {
      for (int c = 0; c < 3; ++c) {
        size_t left = (static_cast<size_t>(y) * t.width) * 4 + c;
        // Last pixel of the same row: with a width of 4, row 1 and red, left is 16 and right is
        // 28.
        size_t right = left + static_cast<size_t>(t.width - 1) * 4;
        seam += std::abs(t.rgba[left] - t.rgba[right]);
        inside += std::abs(t.rgba[left] - t.rgba[left + 4]);
      }
    }
    // The step across the seam may be up to three times the step between the first two columns.
    // The 1 lets a flat texture pass, where both sums are 0.
    EXPECT_LT(seam, inside * 3 + 1) << s.name;
  }
}

TEST(UiSprites, ShapesTheUiExpects) {
  const UiSprites& ui = SharedLibrary().ui;
  EXPECT_EQ(ui.panel.width, 128);
  EXPECT_EQ(test::AlphaAt(ui.panel, 0, 0), 0);
  EXPECT_EQ(test::AlphaAt(ui.panel, 64, 64), 255);
  EXPECT_EQ(test::AlphaAt(ui.panel, kPanelBorder, 1), 255)
      << "straight edge starts inside the border";
  EXPECT_EQ(test::AlphaAt(ui.panel, 64, 0), 255);
  // Soft sprites fade out from the centre.
  for (const engine::Image* soft : {&ui.particle, &ui.shadow}) {
    int c = soft->width / 2;
    EXPECT_GT(test::AlphaAt(*soft, c, c), 100);
    // Halfway from the centre to the right edge: for a width of 64, x is 48.
    EXPECT_GT(test::AlphaAt(*soft, c, c), test::AlphaAt(*soft, c + c / 2, c));
    EXPECT_EQ(test::AlphaAt(*soft, 0, 0), 0);
  }
  EXPECT_GT(test::AlphaAt(ui.joystickBase, 128, 128), 0);
  EXPECT_LT(test::AlphaAt(ui.joystickBase, 128, 128), 200) << "the base is see-through";
  EXPECT_EQ(test::AlphaAt(ui.joystickBase, 0, 0), 0);
  EXPECT_EQ(test::AlphaAt(ui.coin, 64, 64), 255);
  EXPECT_GE(ui.emoji.size(), 6u);
  for (size_t i = 0; i < ui.emoji.size(); ++i) {
    for (size_t j = i + 1; j < ui.emoji.size(); ++j) {
      EXPECT_GT(test::MeanDifference(ui.emoji[i].image, ui.emoji[j].image), 0.01)
          << ui.emoji[i].name;
    }
  }
  for (const NamedImage& icon : ui.icons) {
    // White glyphs: every visible pixel is white, so the UI can tint them.
    for (size_t p = 0; p < icon.image.rgba.size(); p += 4) {
      // Clear pixels are skipped, as their colour is never seen.
      if (icon.image.rgba[p + 3] > 0) {
        ASSERT_EQ(icon.image.rgba[p], 255) << icon.name;
      }
    }
  }
}

// The player's ring is tinted like the floor's blank tiles: a bright band with an opaque
// dark rim inside and outside keeps it in sight on a tile of its own colour.
TEST(UiSprites, PlayerRingHasADarkRimOnBothSides) {
  const engine::Image& ring = SharedLibrary().ui.playerRing;
  const int c = ring.width / 2;
  std::vector<float> light;  // along the radius to the right of the centre
  std::vector<float> alpha;
  for (int x = c; x < ring.width; ++x) {
    engine::Color p = ring.At(x, c);
    light.push_back((p.r + p.g + p.b) / 3);
    alpha.push_back(p.a);
  }
  size_t brightest = 0;
  for (size_t i = 0; i < light.size(); ++i) {
    // Nearly clear pixels cannot win, whatever colour they hold. The strict comparison keeps the
    // innermost of equally bright pixels.
    if (alpha[i] > 0.9f && light[i] > light[brightest]) brightest = i;
  }
  ASSERT_GT(light[brightest], 0.9f) << "a white band, for the tint";
  // Walks from the brightest pixel to the centre (-1) or the image's edge (+1) and counts the
  // opaque dark pixels on the way. With opaque lights 0.1, 0.1, 1, 1, 0.1, 0.1, 0.1 the start is
  // index 2, giving 2 inward and 3 outward. The index is signed so that the inward walk can end
  // below 0.
  auto darkRun = [&](int step) {
    int run = 0;
    for (int i = static_cast<int>(brightest); i >= 0 && i < static_cast<int>(light.size());
         i += step) {
      if (alpha[i] > 0.8f && light[i] < 0.25f) ++run;
    }
    return run;
  };
  EXPECT_GE(darkRun(-1), 2) << "dark rim inside the band";
  EXPECT_GE(darkRun(+1), 2) << "dark rim outside the band";
}

}  // namespace
}  // namespace art
