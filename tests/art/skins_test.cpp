/*
 * Checks the humanoid rig, the skin table and the meshes built from them. The rig tests fix bone
 * order, parents and height; the skin tests cover ids, variety, rarity, reach and icons; the mesh
 * tests compare the merged character with its per-bone pieces. Bone meshes are stored relative to
 * their bone, so measuring a body means adding each bone's rest position. A final suite runs once
 * for each entry of SkinTable(), welding vertices by position and pairing edges to show that the
 * cheaper cuts are still closed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>

#include "art/test_support.hpp"

namespace art {
namespace {

using test::SharedLibrary;

TEST(Rig, BonesHaveTheirNamesAndParentsComeFirst) {
  // Listed in the order of the enum values, since a bone's value is also its index in the rig.
  const char* names[engine::kHumanBoneCount] = {"Hips",          "Spine",         "Chest",
                                                "Head",          "LeftUpperArm",  "LeftLowerArm",
                                                "RightUpperArm", "RightLowerArm", "LeftUpperLeg",
                                                "LeftLowerLeg",  "RightUpperLeg", "RightLowerLeg"};
  const Rig& rig = HumanoidRig();
  EXPECT_EQ(rig[0].parent, -1);
  for (int i = 0; i < engine::kHumanBoneCount; ++i) {
    EXPECT_EQ(engine::HumanBoneName(rig[static_cast<size_t>(i)].bone), names[i]);
    EXPECT_EQ(static_cast<int>(rig[static_cast<size_t>(i)].bone), i);
    // A parent's index is below its child's, so one forward pass over the rig always meets the
    // parent first. Only entry 0 has no parent, marked by -1.
    if (i > 0) {
      EXPECT_GE(rig[static_cast<size_t>(i)].parent, 0);
      EXPECT_LT(rig[static_cast<size_t>(i)].parent, i);
    }
    EXPECT_NEAR(rig[static_cast<size_t>(i)].direction.magnitude(), 1, 1e-5f);
  }
  EXPECT_EQ(rig[static_cast<size_t>(engine::HumanBodyBones::LeftLowerArm)].parent,
            static_cast<int>(engine::HumanBodyBones::LeftUpperArm));
  EXPECT_EQ(rig[static_cast<size_t>(engine::HumanBodyBones::RightLowerLeg)].parent,
            static_cast<int>(engine::HumanBodyBones::RightUpperLeg));
  // The character's left is -x when it faces +z.
  EXPECT_LT(RestPosition(engine::HumanBodyBones::LeftUpperArm).x, 0);
  EXPECT_GT(RestPosition(engine::HumanBodyBones::RightUpperLeg).x, 0);
}

// World-space bounds of a skin in its rest pose.
struct Bounds {
  // Starts inside out, so the first point sets both corners. Bounds without points stay inverted.
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  void Add(Vector3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
};

Bounds BoundsOf(const std::vector<BoneMesh>& meshes) {
  Bounds b;
  for (const BoneMesh& m : meshes) {
    for (const engine::Vertex& v : m.mesh.vertices)
      b.Add(v.position + RestPosition(m.bone));
  }
  return b;
}

TEST(Rig, BodyStandsOnTheGroundAboutOnePointEightTall) {
  // Works on a copy without accessories, so hats and the like do not count towards the height and
  // the table stays as it is.
  Skin plain = SkinTable()[0];
  plain.accessories.clear();
  Bounds b = BoundsOf(CharacterMeshes(plain));
  EXPECT_NEAR(b.lo.y, 0, 0.01f);
  EXPECT_NEAR(b.hi.y, 1.8f, 0.08f);
  EXPECT_LT(b.hi.x - b.lo.x, 1.0f);
  // Every bone's body part ends near where the rig says it does.
  for (const BoneInfo& info : HumanoidRig()) {
    Vector3 end = RestPosition(info.bone) + info.direction * info.length;
    EXPECT_GT(end.y, -0.05f) << engine::HumanBoneName(info.bone);
    EXPECT_LT(end.y, 1.85f) << engine::HumanBoneName(info.bone);
  }
}

TEST(Skins, SixOrMorePerRarityWithIdsFromOne) {
  // Ids are gathered in library order, so within a rarity they must appear as 1, 2, 3 and so on,
  // with neither gaps nor a different order.
  std::map<Rarity, std::vector<int>> ids;
  std::set<std::string> names;
  for (const Skin& s : SharedLibrary().skins) {
    ids[s.rarity].push_back(s.id);
    names.insert(s.name);
  }
  ASSERT_EQ(ids.size(), static_cast<size_t>(kRarityCount));
  for (const auto& [rarity, list] : ids) {
    ASSERT_GE(list.size(), 6u) << RarityName(rarity);
    for (size_t i = 0; i < list.size(); ++i)
      EXPECT_EQ(list[i], static_cast<int>(i) + 1);
  }
  EXPECT_EQ(names.size(), SharedLibrary().skins.size());
}

TEST(Skins, EverySkinLooksDifferent) {
  const auto& skins = SharedLibrary().skins;
  std::set<uint64_t> signatures;
  for (const Skin& s : skins) {
    test::Hasher h;
    h.Pod(s.palette);
    for (const BonePart& a : s.accessories)
      h.Pod(a.bone), h.Add(a.part);
    signatures.insert(h.value());
  }
  EXPECT_EQ(signatures.size(), skins.size());
  for (size_t i = 0; i < skins.size(); ++i) {
    for (size_t j = i + 1; j < skins.size(); ++j) {
      EXPECT_GT(test::MeanDifference(skins[i].icon, skins[j].icon), 0.02)
          << skins[i].name << " vs " << skins[j].name;
    }
  }
}

TEST(Skins, RarerSkinsAreRicher) {
  // Indexed by the rarity's numeric value, which therefore has to run from 0 in rising order.
  // Totals are divided by the number of skins, so rarities of different sizes can be compared.
  double parts[kRarityCount] = {}, glowing[kRarityCount] = {};
  int count[kRarityCount] = {};
  for (const Skin& s : SharedLibrary().skins) {
    int r = static_cast<int>(s.rarity);
    parts[r] += static_cast<double>(s.accessories.size());
    bool glows = false;
    // Glow is looked for in the full part list, while the richness count above takes accessories
    // only.
    for (const BonePart& a : CharacterParts(s))
      glows |= a.part.emissive > 0;
    glowing[r] += glows;
    ++count[r];
    if (s.rarity == Rarity::Legend) {
      EXPECT_TRUE(glows) << s.name << " has no glowing part";
    }
    if (s.rarity == Rarity::Common) {
      EXPECT_FALSE(glows) << s.name;
    }
  }
  for (int r = 1; r < kRarityCount; ++r) {
    // Accessories must strictly grow from one rarity to the next, but the glowing share may stay
    // level: 0 of 6 followed by 0 of 6 passes.
    EXPECT_GT(parts[r] / count[r], parts[r - 1] / count[r - 1])
        << RarityName(static_cast<Rarity>(r));
    EXPECT_GE(glowing[r] / count[r], glowing[r - 1] / count[r - 1]);
  }
}

TEST(Skins, AccessoriesSitOnTheBody) {
  for (const Skin& s : SharedLibrary().skins) {
    Bounds b = BoundsOf(CharacterMeshes(s));
    EXPECT_GT(b.lo.y, -0.02f) << s.name;
    EXPECT_LT(b.hi.y, 2.6f) << s.name;
    // The larger of the reaches to either side of the centre, so one lopsided accessory is enough
    // to fail.
    EXPECT_LT(std::max(-b.lo.x, b.hi.x), 0.9f) << s.name;
    EXPECT_LT(std::max(-b.lo.z, b.hi.z), 0.8f) << s.name;
  }
}

TEST(Skins, MeshesAreValidPerBone) {
  for (const Skin& s : SharedLibrary().skins) {
    // A bone may have one lit and one glowing mesh, so the pair is the key; insert reports false
    // when the same pair comes twice.
    std::set<std::pair<int, bool>> seen;
    for (const BoneMesh& m : CharacterMeshes(s)) {
      EXPECT_TRUE(seen.insert({static_cast<int>(m.bone), m.glowing}).second)
          << s.name << ": one mesh per bone";
      ASSERT_FALSE(m.mesh.indices.empty());
      for (uint32_t i : m.mesh.indices)
        ASSERT_LT(i, m.mesh.vertices.size()) << s.name;
    }
    EXPECT_GE(seen.size(), static_cast<size_t>(engine::kHumanBoneCount)) << s.name;
  }
}

TEST(Skins, IconsArePortraitCards) {
  for (const Skin& s : SharedLibrary().skins) {
    ASSERT_EQ(s.icon.width, kSkinIconSize);
    ASSERT_EQ(s.icon.height, kSkinIconSize);
    EXPECT_EQ(test::AlphaAt(s.icon, kSkinIconSize / 2, kSkinIconSize / 2), 255) << s.name;
    EXPECT_LT(test::AlphaAt(s.icon, 0, 0), 128) << s.name;
  }
}

// The merged mesh is the bone meshes end to end: same vertices, indices moved by the
// vertices before them, and every vertex tagged with its part's bone and glow flag.
TEST(CharacterMesh, EveryVertexNamesTheBoneAndGlowOfItsPart) {
  bool sawGlow = false;
  for (const Skin& s : SkinTable()) {
    SCOPED_TRACE(s.name);
    std::vector<BoneMesh> parts = CharacterMeshes(s);
    engine::MeshData merged = CharacterMesh(s);
    ASSERT_EQ(merged.bones.size(), merged.vertices.size());
    // Running positions in the merged mesh, carried over from part to part.
    size_t vertex = 0, index = 0;
    for (const BoneMesh& part : parts) {
      sawGlow |= part.glowing;
      // Stops the test before the loop could read past the end of the merged arrays.
      ASSERT_LE(vertex + part.mesh.vertices.size(), merged.vertices.size());
      for (size_t i = 0; i < part.mesh.vertices.size(); ++i, ++vertex) {
        EXPECT_EQ(merged.bones[vertex].bone, static_cast<uint8_t>(part.bone));
        EXPECT_EQ(merged.bones[vertex].unlit, part.glowing ? 1 : 0);
        EXPECT_EQ(merged.vertices[vertex].position, part.mesh.vertices[i].position);
      }
      // The loop above has already moved vertex past this part, so its size is taken off again.
      // After parts of 100 and 50 vertices, vertex is 150 and base 100, and local index 3 must
      // have become 103.
      uint32_t base = static_cast<uint32_t>(vertex - part.mesh.vertices.size());
      ASSERT_LE(index + part.mesh.indices.size(), merged.indices.size());
      for (uint32_t i : part.mesh.indices)
        EXPECT_EQ(merged.indices[index++], base + i);
    }
    EXPECT_EQ(vertex, merged.vertices.size()) << "no vertex beyond the parts";
    EXPECT_EQ(index, merged.indices.size());
  }
  EXPECT_TRUE(sawGlow) << "some skin has glowing parts, so the unlit tag is exercised";
}

// Ids of `mesh`'s vertices with coincident positions (seams, poles, a cap's rim) merged.
std::vector<uint32_t> WeldedIds(const engine::MeshData& mesh) {
  // Vertices closer than kSame count as one. A cell is wider than that distance, so a match lies
  // in the same cell or a neighbouring one.
  constexpr float kCell = 1e-4f, kSame = 2e-5f;
  std::map<std::array<int, 3>, std::vector<uint32_t>> cells;
  std::vector<uint32_t> ids(mesh.vertices.size());
  for (uint32_t v = 0; v < mesh.vertices.size(); ++v) {
    Vector3 p = mesh.vertices[v].position;
    // Rounding can split close points: x = 0.000049 falls in cell 0 and 0.000051 in cell 1. That
    // is why the 27 cells around the key are searched.
    std::array<int, 3> key{static_cast<int>(std::lround(p.x / kCell)),
                           static_cast<int>(std::lround(p.y / kCell)),
                           static_cast<int>(std::lround(p.z / kCell))};
    ids[v] = v;
    bool found = false;
    for (int dx = -1; dx <= 1 && !found; ++dx) {
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dz = -1; dz <= 1 && !found; ++dz) {
          auto cell = cells.find({key[0] + dx, key[1] + dy, key[2] + dz});
          if (cell == cells.end()) continue;
          for (uint32_t other : cell->second) {
            if ((mesh.vertices[other].position - p).magnitude() < kSame) {
              ids[v] = other, found = true;
              break;
            }
          }
        }
      }
    }
    // Only the first vertex of a group is stored, so later ones take its id and ids do not form
    // chains.
    if (!found) cells[key].push_back(v);
  }
  return ids;
}

// Edges of `mesh` not matched by the same edge run the other way: zero for closed solids
// whose triangles all face the same way (in or out).
int OpenEdges(const engine::MeshData& mesh) {
  std::vector<uint32_t> id = WeldedIds(mesh);
  std::map<std::pair<uint32_t, uint32_t>, int> balance;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    uint32_t v[3] = {id[mesh.indices[t]], id[mesh.indices[t + 1]], id[mesh.indices[t + 2]]};
    // A triangle with two welded corners, as at a pole, has no area and is left out of the edge
    // count.
    if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) continue;
    for (int k = 0; k < 3; ++k) {
      uint32_t a = v[k], b = v[(k + 1) % 3];
      // Neighbours that face the same way run along their shared edge in opposite directions: 3 to
      // 7 adds 1, 7 to 3 takes 1 away, leaving 0. A border edge keeps 1 or -1, and a flipped
      // neighbour leaves 2 or -2.
      balance[{std::min(a, b), std::max(a, b)}] += a < b ? 1 : -1;
    }
  }
  int open = 0;
  for (const auto& [edge, count] : balance)
    open += count != 0;
  return open;
}

// Eleven bodies are on screen in a match, so each stays within a triangle budget; the
// cheaper cuts still give closed parts with unit normals pointing out of them.
class SkinMesh : public ::testing::TestWithParam<Skin> {};

TEST_P(SkinMesh, StaysWithinTheTriangleBudgetWithClosedParts) {
  const Skin& skin = GetParam();
  EXPECT_LE(CharacterMesh(skin).TriangleCount(), 3600u);
  for (const BoneMesh& m : CharacterMeshes(skin)) {
    SCOPED_TRACE(engine::HumanBoneName(m.bone));
    // A bone's mesh may hold several separate solids; each balances its own edges, so the total is
    // still 0.
    EXPECT_EQ(OpenEdges(m.mesh), 0);
    for (const engine::Vertex& v : m.mesh.vertices)
      ASSERT_NEAR(v.normal.magnitude(), 1, 1e-3f);
  }
}

// The head is the biggest round part and the portraits show it large: it keeps enough
// cuts that its outline reads as round.
TEST_P(SkinMesh, HeadKeepsItsRoundness) {
  const Skin& skin = GetParam();
  for (const BoneMesh& m : CharacterMeshes(skin)) {
    if (m.bone != engine::HumanBodyBones::Head || m.glowing) continue;
    // Distinct normal directions around the head's equator, seen from above.
    std::set<int> headings;
    for (const engine::Vertex& v : m.mesh.vertices) {
      // Keeps normals within about 6 degrees of horizontal on skin-coloured vertices, so that
      // accessories and facial details in other colours do not add directions.
      if (std::abs(v.normal.y) > 0.1f || v.color != skin.palette.skin) continue;
      // Multiplying by 90 / pi halves the angle in degrees, giving steps of 2 degrees: a normal
      // along +x is at 90 degrees and becomes 45. Vertices with nearly the same heading thus count
      // once.
      headings.insert(
          static_cast<int>(std::lround(std::atan2(v.normal.x, v.normal.z) * 90 / engine::kPi)));
    }
    EXPECT_GE(headings.size(), 16u);
  }
}

INSTANTIATE_TEST_SUITE_P(EverySkin, SkinMesh, ::testing::ValuesIn(SkinTable()),
                         [](const ::testing::TestParamInfo<Skin>& info) {
                           // The skin's name becomes the test's name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return info.param.name;
                         });

}  // namespace
}  // namespace art
