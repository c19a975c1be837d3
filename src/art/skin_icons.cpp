/*
 * Renders skins from their bone meshes and frames them as shop portraits on a rounded card in the
 * badge colour. Both RenderSkin overloads end in the one taking meshes, which lets Portrait
 * measure the meshes for its framing and then draw the same ones. GenerateSkins joins the painted
 * icons to the skin table by index.
 */
#include <algorithm>
#include <cmath>

#include "art/paint.hpp"
#include "art/skins.hpp"

namespace art {

Canvas RenderSkin(const Skin& skin, int width, int height, const Camera& camera) {
  return RenderSkin(CharacterMeshes(skin), width, height, camera);
}

Canvas RenderSkin(const std::vector<BoneMesh>& meshes, int width, int height,
                  const Camera& camera) {
  Rasterizer raster(width * 2, height * 2, camera);
  for (const BoneMesh& m : meshes) {
    // Bone space keeps the rest orientation, so adding the joint's position is enough to place a
    // mesh.
    raster.Draw(m.mesh, RestPosition(m.bone), m.glowing ? 1.0f : 0.0f);
  }
  // The ink width counts doubled pixels, so a line of 3 ends up about 1.5 wide.
  return raster.Resolve(Hex(0x2A2340), 3).Downsampled(2);
}

namespace {

Canvas Portrait(const Skin& skin) {
  const int size = kSkinIconSize;
  Canvas canvas(size, size);
  View view = View::Square(size);
  Shape card = sdf::Box({0, 0}, {0.97f, 0.97f}, 0.26f);
  Color badge = skin.badge;
  Color light = Shade(badge, 1.45f), deep = Shade(badge, 0.72f);
  Fill(canvas, view, card, [&](Vector2 p) {
    float angle = std::atan2(p.y - 0.2f, p.x);
    // Ten rays fan out from (0, 0.2). The multiplier must be whole, or the pattern would break
    // where atan2 jumps from pi to -pi.
    float ray = std::cos(angle * 10) > 0.2f ? 1.0f : 0.0f;
    float r = engine::mathf::Clamp01(Vector2{p.x, p.y - 0.2f}.magnitude() / 1.3f);
    return Mix(Mix(light, deep, r), Color::white(), ray * 0.16f * (1 - r));
  });
  // Frame head and shoulders, pulling back for tall hats.
  const std::vector<BoneMesh> meshes = CharacterMeshes(skin);
  float top = 0;
  for (const BoneMesh& m : meshes) {
    for (const engine::Vertex& v : m.mesh.vertices)
      top = std::max(top, v.position.y + RestPosition(m.bone).y);
  }
  const float fov = 25, bottom = 0.8f;
  // At least 1.2 units are framed, which puts the camera about 2.7 away; a hat reaching 2.34
  // widens that to 1.6.
  float height = std::max(top + 0.06f, 2.0f) - bottom;
  float distance = 0.5f * height / std::tan(0.5f * fov * engine::kDeg2Rad);
  float turn = 22 * engine::kDeg2Rad;
  Vector3 target{0, bottom + 0.5f * height, 0};
  Camera camera{target + Vector3{std::sin(turn), 0.1f, std::cos(turn)} * distance, target, fov};
  canvas.Composite(RenderSkin(meshes, size, size, camera), 0, 0);
  // Trim to the card and ring it with a rarity-coloured border.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The figure may overhang the card's rounded corners, so it is cut by coverage before the
      // border is painted.
      float cov = Coverage(card(view.ToShape(x + 0.5f, y + 0.5f)), view.PixelSize());
      Color& c = canvas.At(x, y);
      c = {c.r * cov, c.g * cov, c.b * cov, c.a * cov};
    }
  }
  // Moving the edge in by the band's half-width keeps the border inside the card, from its edge to
  // 0.07 within.
  Fill(canvas, view, sdf::Ring(sdf::Offset(card, -0.035f), 0.035f), Solid(Shade(badge, 0.6f)));
  return canvas;
}

}  // namespace

std::vector<Skin> GenerateSkins() {
  std::vector<Skin> skins = SkinTable();
  std::vector<engine::Image> icons = PaintSkinIcons(skins);
  for (size_t i = 0; i < skins.size(); ++i)
    skins[i].icon = std::move(icons[i]);
  return skins;
}

std::vector<engine::Image> PaintSkinIcons(const std::vector<Skin>& skins) {
  // One at a time: each renders on a supersampled canvas of its own, and they come after
  // the menu is up, beside the music and the praise words.
  std::vector<engine::Image> icons;
  for (const Skin& skin : skins)
    icons.push_back(Portrait(skin).ToImage());
  return icons;
}

}  // namespace art
