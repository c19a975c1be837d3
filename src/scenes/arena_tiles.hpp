#pragma once
// The floor tiles of the arena: their measures and their look, the same in every scene
// that lays a floor out. A floor is n x n tiles centred on the origin, tops at y = 0.
#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/render/handles.hpp"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine

namespace scenes::arena {

inline constexpr float kTileSize = 2.4f;  // side of a tile
inline constexpr float kTileGap = 0.28f;  // between neighbouring tiles
inline constexpr float kTilePitch = kTileSize + kTileGap;
inline constexpr float kTileHeight = 0.7f;     // the tile's body, below its top
inline constexpr float kTileInset = 0.16f;     // the textured top stops short of the rounded edge
inline constexpr float kTopLift = 0.002f;      // the textured top over the body
inline constexpr float kPictureLift = 0.012f;  // the picture over the top
inline constexpr float kPictureScale = 0.86f;  // the picture's side, of the tile's side

// Centre of the top of tile `index` (row by row) of an n x n floor.
engine::Vector3 TileCentre(int n, int index);

// What a tile shows: the top that takes the platform's material and the flat picture.
struct TileLook {
  engine::MeshRenderer* top = nullptr;
  engine::SpriteRenderer* picture = nullptr;
};
// Gives the tile object its body of `bodyMesh` in `side`, a top of `topMesh` with
// `topTexture`, and a picture lying flat with its top away from the camera.
TileLook AddTileLook(engine::Engine& e, engine::Transform& tile, engine::Mesh bodyMesh,
                     engine::Color side, engine::Mesh topMesh, engine::Texture topTexture = {});

}  // namespace scenes::arena
