#pragma once
// Character skins: a palette for the shared body plus accessories on bones, and the
// meshes a renderer draws for them.
#include <string>
#include <string_view>
#include <vector>

#include "art/canvas.hpp"
#include "art/parts.hpp"
#include "art/raster.hpp"
#include "art/rig.hpp"

namespace art {

enum class Rarity { Common, Rare, Epic, Legend };
inline constexpr int kRarityCount = 4;
std::string_view RarityName(Rarity rarity);  // "Common", "Rare", "Epic", "Legend"

struct Palette {
  Color skin, shirt, pants, shoes;
  Color eyes = {0.1f, 0.08f, 0.16f, 1};
  float eyeGlow = 0;  // > 0 makes the eyes emissive
  Color cheeks = {1, 0.55f, 0.6f, 1};
};

// A part fixed to a bone, in that bone's space (origin at the joint, rest orientation).
struct BonePart {
  engine::HumanBodyBones bone;
  Part part;
};

struct Skin {
  Rarity rarity;
  int id;  // from 1 within the rarity
  std::string name;
  Palette palette;
  std::vector<BonePart> accessories;
  Color badge;         // the colour the shop shows behind the portrait
  engine::Image icon;  // 128 x 128 portrait for the shop (filled by GenerateSkins)
};

inline constexpr int kSkinsPerRarity = 6;
inline constexpr int kSkinIconSize = 128;

// Every skin, rarity by rarity, ids 1..6 within each, icons painted.
std::vector<Skin> GenerateSkins();
// The same list without icons (cheap; for tools and tests of the data).
std::vector<Skin> SkinTable();
// The portraits GenerateSkins paints, in the order of `skins`.
std::vector<engine::Image> PaintSkinIcons(const std::vector<Skin>& skins);

// Body parts for the palette plus the skin's accessories.
std::vector<BonePart> CharacterParts(const Skin& skin);

// One mesh per bone and glow flag, in the bone's space; what a renderer uploads.
struct BoneMesh {
  engine::HumanBodyBones bone;
  bool glowing;  // draw unlit at full vertex colour
  engine::MeshData mesh;
};
std::vector<BoneMesh> CharacterMeshes(const Skin& skin);
// The bone meshes merged into one skinned mesh: every vertex names its bone (the
// HumanBodyBones number) and carries its part's glow flag.
engine::MeshData CharacterMesh(const Skin& skin);

// The skin in its rest pose seen by `camera`, 2x supersampled, inked and anti-aliased.
Canvas RenderSkin(const Skin& skin, int width, int height, const Camera& camera);
// The same for bone meshes already built from a skin.
Canvas RenderSkin(const std::vector<BoneMesh>& meshes, int width, int height, const Camera& camera);

}  // namespace art
