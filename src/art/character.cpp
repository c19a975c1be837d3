/*
 * Builds a blocky character from primitives, each placed relative to one bone. The palette colours
 * the fixed body, then the skin's accessories are fitted to it and added. The list of parts
 * becomes one mesh per bone and glow state, and those can be merged into a single mesh whose
 * vertices carry the same two facts as tags.
 */
#include <cmath>

#include "art/skins.hpp"

namespace art {
namespace {

using Bone = engine::HumanBodyBones;

// The head: a big rounded cube, face on its +z side.
constexpr Vector3 kHeadCentre{0, 0.29f, 0};
constexpr Vector3 kHeadSize{0.66f, 0.58f, 0.56f};
constexpr float kHeadRadius = 0.23f;

// How far a facet may stray from a part's true curve, in character units (the body is
// about 1.8 tall): about a pixel in the shop's character preview, the closest view.
constexpr float kFacetTolerance = 0.01f;

// Accessories are laid out on reference body parts and fitted onto the real ones, so
// the body can be reshaped without moving every hat.
struct Fit {
  // The reference box is where accessories were laid out; centre and size are the box they are
  // moved to.
  Bone bone;
  Vector3 referenceCentre, referenceSize, centre, size;
};
// Head and hips repeat the boxes that Body builds, so a change there belongs here too. The chest
// row shares its box's width, depth and top (y 0.26) but reaches less far down.
constexpr Fit kFits[] = {
    {Bone::Head, {0, 0.25f, 0}, {0.58f, 0.52f, 0.52f}, kHeadCentre, kHeadSize},
    {Bone::Chest, {0, 0.1f, 0}, {0.5f, 0.3f, 0.33f}, {0, 0.08f, 0}, {0.56f, 0.36f, 0.37f}},
    {Bone::Hips, {0, -0.03f, 0}, {0.42f, 0.22f, 0.3f}, {0, -0.02f, 0}, {0.46f, 0.22f, 0.33f}},
};

// Stretches position and size by the ratio of the two boxes; rotation and param stay as they are,
// and a bone without a row returns its part untouched. A hat at y 0.51, the top of the reference
// head, moves to 0.29 + 0.26 * 0.58 / 0.52 = 0.58, the top of the real one.
Part FitToBody(Bone bone, Part part) {
  for (const Fit& f : kFits) {
    if (f.bone != bone) continue;
    Vector3 k{f.size.x / f.referenceSize.x, f.size.y / f.referenceSize.y,
              f.size.z / f.referenceSize.z};
    part.position = f.centre + Vector3::Scale(part.position - f.referenceCentre, k);
    part.size = Vector3::Scale(part.size, k);
  }
  return part;
}

// z of the head's front surface at head-space (x, y).
float FaceZ(float x, float y) {
  // These are the half sizes of the inner box that the rounding radius surrounds: 0.10, 0.06 and
  // 0.05. Within ix and iy the face is flat at z 0.28; beyond them it curves back. An eye at
  // (0.13, 0.31) is 0.03 past ix, so z = 0.05 + sqrt(0.0529 - 0.0009), about 0.278.
  float ix = kHeadSize.x / 2 - kHeadRadius, iy = kHeadSize.y / 2 - kHeadRadius;
  float iz = kHeadSize.z / 2 - kHeadRadius;
  float dx = std::max(std::abs(x - kHeadCentre.x) - ix, 0.0f);
  float dy = std::max(std::abs(y - kHeadCentre.y) - iy, 0.0f);
  // The inner max keeps the root real for points beyond the rounded edge.
  return kHeadCentre.z + iz +
         std::sqrt(std::max(kHeadRadius * kHeadRadius - dx * dx - dy * dy, 0.0f));
}

BonePart At(Bone bone, Primitive primitive, Vector3 position, Vector3 size, Color color,
            float param = 0) {
  return {bone, Part{primitive, position, size, {}, color, 0, param}};
}

// Features take their depth from FaceZ, so they follow the head when its size or radius changes.
// The eye's centre is sunk by 0.014 with a half depth of 0.025, which leaves about 0.011 showing.
void Face(std::vector<BonePart>& parts, const Palette& p) {
  const Color white{1, 1, 1, 1};
  for (float side : {-1.0f, 1.0f}) {
    float ex = 0.13f * side, ey = 0.31f;
    BonePart eye = At(Bone::Head, Primitive::Sphere, {ex, ey, FaceZ(ex, ey) - 0.014f},
                      {0.1f, 0.14f, 0.05f}, p.eyes);
    eye.part.emissive = p.eyeGlow;
    parts.push_back(eye);
    if (p.eyeGlow <= 0) {
      // The highlight shifts the same way on both eyes, not mirrored, as if lit from one side.
      // Glowing eyes get none.
      float sx = ex - 0.02f, sy = ey + 0.035f;
      parts.push_back(At(Bone::Head, Primitive::Sphere, {sx, sy, FaceZ(sx, sy) + 0.004f},
                         {0.038f, 0.042f, 0.02f}, white));
    }
    float cx = 0.23f * side, cy = 0.2f;
    parts.push_back(At(Bone::Head, Primitive::Sphere, {cx, cy, FaceZ(cx, cy) - 0.01f},
                       {0.11f, 0.06f, 0.03f}, p.cheeks));
  }
  BonePart mouth = At(Bone::Head, Primitive::Capsule, {0, 0.19f, FaceZ(0, 0.19f) - 0.006f},
                      {0.032f, 0.09f, 0.02f}, {0.35f, 0.12f, 0.18f, 1});
  // The capsule's long side is y; a quarter turn about z lays the mouth across the face.
  mouth.part.rotation = {0, 0, 90};
  parts.push_back(mouth);
}

void Body(std::vector<BonePart>& parts, const Palette& p) {
  parts.push_back(
      At(Bone::Hips, Primitive::RoundedBox, {0, -0.02f, 0}, {0.46f, 0.22f, 0.33f}, p.pants, 0.1f));
  parts.push_back(
      At(Bone::Spine, Primitive::RoundedBox, {0, 0.05f, 0}, {0.44f, 0.18f, 0.31f}, p.shirt, 0.08f));
  parts.push_back(
      At(Bone::Chest, Primitive::RoundedBox, {0, 0.05f, 0}, {0.56f, 0.42f, 0.37f}, p.shirt, 0.15f));
  parts.push_back(
      At(Bone::Head, Primitive::RoundedBox, kHeadCentre, kHeadSize, p.skin, kHeadRadius));
  Face(parts, p);
  for (Bone upper : {Bone::LeftUpperArm, Bone::RightUpperArm}) {
    parts.push_back(At(upper, Primitive::Capsule, {0, -0.08f, 0}, {0.17f, 0.3f, 0.17f}, p.shirt));
  }
  for (Bone lower : {Bone::LeftLowerArm, Bone::RightLowerArm}) {
    parts.push_back(At(lower, Primitive::Capsule, {0, -0.1f, 0}, {0.15f, 0.22f, 0.15f}, p.skin));
    // A sphere at the end of the forearm serves as the hand.
    parts.push_back(At(lower, Primitive::Sphere, {0, -0.22f, 0}, {0.19f, 0.19f, 0.19f}, p.skin));
  }
  for (Bone upper : {Bone::LeftUpperLeg, Bone::RightUpperLeg}) {
    parts.push_back(At(upper, Primitive::Capsule, {0, -0.12f, 0}, {0.22f, 0.34f, 0.22f}, p.pants));
  }
  for (Bone lower : {Bone::LeftLowerLeg, Bone::RightLowerLeg}) {
    parts.push_back(At(lower, Primitive::Capsule, {0, -0.12f, 0}, {0.2f, 0.26f, 0.2f}, p.pants));
    parts.push_back(At(lower, Primitive::RoundedBox, {0, -0.27f, 0.04f}, {0.24f, 0.14f, 0.32f},
                       p.shoes, 0.065f));
  }
}

}  // namespace

std::vector<BonePart> CharacterParts(const Skin& skin) {
  std::vector<BonePart> parts;
  Body(parts, skin.palette);
  for (const BonePart& a : skin.accessories)
    parts.push_back({a.bone, FitToBody(a.bone, a.part)});
  return parts;
}

// Groups are kept in order of first use and found by a linear search, which is enough for a few
// bones.
std::vector<BoneMesh> CharacterMeshes(const Skin& skin) {
  std::vector<BoneMesh> meshes;
  for (const BonePart& bp : CharacterParts(skin)) {
    bool glowing = bp.part.emissive > 0;
    BoneMesh* target = nullptr;
    for (BoneMesh& m : meshes) {
      if (m.bone == bp.bone && m.glowing == glowing) target = &m;
    }
    if (!target) {
      meshes.push_back({bp.bone, glowing, {}});
      // Taken after the push, since growing the vector may move its elements; for the same reason
      // the pointer is looked up afresh for each part.
      target = &meshes.back();
    }
    mesh::Append(target->mesh, BuildPart(bp.part, kFacetTolerance));
  }
  return meshes;
}

engine::MeshData CharacterMesh(const Skin& skin) {
  engine::MeshData merged;
  for (const BoneMesh& part : CharacterMeshes(skin)) {
    mesh::Append(merged, part.mesh);
    engine::VertexBone tag{static_cast<uint8_t>(part.bone), static_cast<uint8_t>(part.glowing)};
    // Resize leaves earlier tags alone and fills just the vertices appended now, so this must
    // follow each Append.
    merged.bones.resize(merged.vertices.size(), tag);
  }
  return merged;
}

}  // namespace art
