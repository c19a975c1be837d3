/*
 * Places floor tiles and dresses them: TileCentre turns an index into a position, and AddTileLook
 * hangs body, top and picture under the tile's own transform.
 */
#include "scenes/arena_tiles.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes::arena {

using engine::Vector3;

engine::Vector3 TileCentre(int n, int index) {
  // Half the distance between the first and last centres. With n = 3 it is 2.68, so index 5 (row
  // 1, column 2) lands at x = 2.68, z = 0.
  float offset = (n - 1) * kTilePitch * 0.5f;
  int row = index / n, col = index % n;
  return {col * kTilePitch - offset, 0, row * kTilePitch - offset};
}

TileLook AddTileLook(engine::Engine& e, engine::Transform& tile, engine::Mesh bodyMesh,
                     engine::Color side, engine::Mesh topMesh, engine::Texture topTexture) {
  TileLook look;
  engine::GameObject& body =
      Child(e, "Body", tile, {0, -kTileHeight * 0.5f, 0}, {kTileSize, kTileHeight, kTileSize});
  AddMesh(body, bodyMesh, side);
  // The inset comes off both sides: 2.4 - 0.32 leaves a top 2.08 wide.
  float top = kTileSize - 2 * kTileInset;
  engine::GameObject& face = Child(e, "Top", tile, {0, kTopLift, 0}, {top, 1, top});
  AddMesh(face, topMesh, engine::Color::white(), topTexture);
  look.top = face.GetComponent<engine::MeshRenderer>();
  // Turned 90 degrees about x to lie flat, 0.01 above the top so the two surfaces do not flicker
  // through each other.
  engine::GameObject& picture =
      Child(e, "Picture", tile, {0, kPictureLift, 0}, Vector3::one(), {90, 0, 0});
  look.picture = &picture.AddComponent<engine::SpriteRenderer>();
  look.picture->size = {kTileSize * kPictureScale, kTileSize * kPictureScale};
  return look;
}

}  // namespace scenes::arena
