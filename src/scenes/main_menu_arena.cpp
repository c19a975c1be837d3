/*
 * Builds the play area of the main menu scene: the camera, the billboard, the 3x3 and 4x4 floors
 * with their way points, the volumes below them and the scenery sets. BuildArena creates the
 * objects and returns pointers to those the game needs; ApplyArenaDimensions then copies these
 * pointers into the level and the controller. Floors, way points and scenery sets start inactive,
 * and nothing here switches them on. Art can be missing, as in a run without a renderer, so the
 * code has a path for empty lists of platforms, sceneries and pictures.
 */
#include <algorithm>
#include <array>
#include <string>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/match/arena.hpp"
#include "game/match/tile_map.hpp"
#include "game/shared/tags.hpp"
#include "scenes/arena_tiles.hpp"
#include "scenes/main_menu_flow.hpp"
#include "scenes/main_menu_parts.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

using arena::kTileHeight;
using arena::kTilePitch;
using arena::kTileSize;
using arena::TileCentre;

// ---- scene values --------------------------------------------------------------
constexpr float kTileMass = 5;
constexpr int kFirstTileId = 1;  // tile ids 1, 2, ... never the billboard's 100000
// The player's tile: centre of the 3x3 floor, second row of the 4x4 one.
constexpr int kPlayerTile3X3 = 4;
// Tiles count row by row from 0, so row 1, column 1 of the 4x4 floor is 1 * 4 + 1 = 5.
constexpr int kPlayerTile4X4 = 5;
constexpr Vector3 kShopAnchor{-6, 0, -9};
// A minimum, not an exact count: the 3x3 floor is filled up to 12 points, while the 4x4 floor has
// 16 from its tiles alone.
constexpr int kWayPointsPerFloor = 12;

constexpr Vector3 kBillboardPosition{0, 5.2f, 9.6f};
constexpr float kBillboardSize = 3.8f;
constexpr float kBillboardFrameWidth = 0.5f;   // added to the picture's side
constexpr float kBillboardFrameDepth = 0.12f;  // behind the picture
constexpr Color kBillboardFrame = Color::FromBytes(255, 255, 255);
constexpr Color kBillboardBack = Color::FromBytes(60, 70, 110);
constexpr Color kPostColor = Color::FromBytes(90, 96, 130);
// What the billboard shows over the menu, until the first turn paints its picture.
constexpr size_t kMenuPicture = 0;

constexpr Vector3 kKillVolumeCentre{0, -4.5f, 0};
constexpr Vector3 kKillVolumeSize{150, 2, 150};
// Spans y -3.2 to -2.4, above the kill volume's -5.5 to -3.5, so a falling body meets this one
// first. Keep that order when moving either.
constexpr Vector3 kLockVolumeCentre{0, -2.8f, 0};
constexpr Vector3 kLockVolumeSize{150, 0.8f, 150};

// Under the kill volume: the scenery's ground stops what fell, so the fall ends on the
// ground in sight of the death view instead of sinking out of the world.
constexpr float kSceneryGroundThickness = 1;
constexpr Vector3 kSceneryGroundSize{300, kSceneryGroundThickness, 300};

constexpr float kFloorShadowRadius = 10;
constexpr float kFloorShadowOpacity = 0.4f;

// A sky, fog and light that a scenery set brings when it is shown.
class SceneryLook : public engine::Component {
 public:
  engine::RenderSettings look;
  void OnEnable() override {
    // Replaces the renderer's settings as a whole, so look must be complete. Without a renderer
    // nothing happens.
    if (engine::Renderer* r = engine::Renderer::Of(engine())) r->settings() = look;
  }
};

// Adds one tile under floor and returns its TileMap. The renderer of the tile's top is appended to
// platforms, so that list keeps the order of the tiles.
game::TileMap& BuildTile(engine::Engine& e, const GameAssets& assets, Transform& floor, int n,
                         int index, std::vector<engine::MeshRenderer*>& platforms) {
  GameObject& tile = Child(e, "Tile" + std::to_string(index), floor, TileCentre(n, index));
  tile.SetTag(game::tags::kGround);
  auto& map = tile.AddComponent<game::TileMap>();
  // Ids run from 1 to 9 on the 3x3 floor and from 1 to 16 on the 4x4 one, so they are unique
  // within one floor only.
  map.id = kFirstTileId + index;
  map.rigidBody = &tile.AddComponent<engine::Rigidbody>();
  map.rigidBody->SetMass(kTileMass);
  // Kinematic, so the tile hangs in place; the mass set above matters only once this is switched
  // off.
  map.rigidBody->SetIsKinematic(true);
  map.collider = &tile.AddComponent<engine::BoxCollider>();
  map.collider->SetSize({kTileSize, kTileHeight, kTileSize});
  map.collider->SetCenter({0, -kTileHeight / 2, 0});
  // The tile's own box starts switched off: the GroundCollider made in BuildFloor carries the
  // whole floor.
  map.collider->SetEnabled(false);
  const auto& meshes = assets.art.meshes;
  Color side = assets.art.platforms.empty() ? Color::white() : assets.art.platforms[0].side;
  arena::TileLook look = arena::AddTileLook(e, tile.transform(), meshes.tile, side, meshes.plane);
  platforms.push_back(look.top);
  map.spRenderer = look.picture;
  return map;
}

struct FloorParts {
  GameObject* floor;
  GameObject* wayPoints;
  std::vector<game::TileMap*> tiles;
  std::vector<engine::MeshRenderer*> platforms;
};

// Builds an n x n floor and its way points as two separate objects, both inactive. playerTile must
// lie within 0 to n * n - 1, because its centre is left out of the first pass and added at the
// end.
FloorParts BuildFloor(engine::Engine& e, const GameAssets& assets, int n, int playerTile) {
  FloorParts parts;
  std::string name = "Map" + std::to_string(n) + "X" + std::to_string(n);
  parts.floor = &e.CreateObject(name);
  parts.floor->SetActive(false);
  for (int i = 0; i < n * n; ++i) {
    parts.tiles.push_back(&BuildTile(e, assets, parts.floor->transform(), n, i, parts.platforms));
  }
  GameObject& ground = Child(e, "GroundCollider", parts.floor->transform(), {});
  ground.SetTag(game::tags::kGround);
  auto& box = ground.AddComponent<engine::BoxCollider>();
  // One box n pitches wide, so it also closes the gaps between the tiles. Its top face is level
  // with the floor's origin.
  box.SetSize({n * kTilePitch, kTileHeight, n * kTilePitch});
  box.SetCenter({0, -kTileHeight / 2, 0});
  ground.AddComponent<game::Ground>();
  if (!assets.art.sceneries.empty()) {
    auto& shadow = parts.floor->AddComponent<engine::BlobShadow>();
    shadow.radius = kFloorShadowRadius;
    shadow.opacity = kFloorShadowOpacity;
    shadow.groundY = assets.art.sceneries[0].groundHeight;
  }
  // Way points: tile centres, then the gaps between tiles, the player's tile last.
  parts.wayPoints = &e.CreateObject("WayPoint" + std::to_string(n) + "X" + std::to_string(n));
  parts.wayPoints->SetActive(false);
  auto& points = parts.wayPoints->AddComponent<game::WayPoints>();
  std::vector<Vector3> spots;
  for (int i = 0; i < n * n; ++i) {
    if (i != playerTile) spots.push_back(TileCentre(n, i));
  }
  // Fills up to 11 points so that the player's tile makes 12. On the 3x3 floor the 8 other tiles
  // leave 3 to add: the gaps 0-1, 1-2 and 3-4. The 4x4 floor already has 15 and adds none.
  for (int i = 0; static_cast<int>(spots.size()) < kWayPointsPerFloor - 1 && i + 1 < n * n; ++i) {
    // The tile after the last of a row starts the next row, so the midpoint of those two would lie
    // in no gap.
    if ((i + 1) % n != 0) spots.push_back((TileCentre(n, i) + TileCentre(n, i + 1)) * 0.5f);
  }
  spots.push_back(TileCentre(n, playerTile));
  for (const Vector3& spot : spots) {
    GameObject& p = Child(e, "Point", parts.wayPoints->transform(), spot);
    points.ListWayPoints.push_back(&p.transform());
  }
  return parts;
}

void BuildBillboard(engine::Engine& e, const GameAssets& assets) {
  GameObject& board = e.CreateObject("Billboard");
  board.transform().SetPosition(kBillboardPosition);
  auto& billboard = board.AddComponent<game::Billboard>();
  const auto& meshes = assets.art.meshes;
  // 3.8 + 0.5 = 4.3 a side. BillboardCorners uses the same sum, so change both together or the
  // camera keeps the wrong corners in view.
  float frame = kBillboardSize + kBillboardFrameWidth;
  AddMesh(Child(e, "Frame", board.transform(), {0, 0, kBillboardFrameDepth}, {frame, frame, 0.3f}),
          meshes.tile, kBillboardFrame);
  AddMesh(Child(e, "Back", board.transform(), {0, 0, 0.02f}, {frame - 0.3f, frame - 0.3f, 0.12f}),
          meshes.box, kBillboardBack);
  for (float side : {-1.0f, 1.0f}) {
    float height = kBillboardPosition.y + 6;
    // Moving the post down by half its height cancels the height out: for a mesh one unit high
    // around its middle, the top sits 0.3 * 4.3 = 1.29 below the board's centre, hidden behind the
    // frame.
    AddMesh(
        Child(e, "Post", board.transform(),
              {side * frame * 0.36f, -height * 0.5f - frame * 0.3f, 0.3f}, {0.32f, height, 0.32f}),
        meshes.cylinder, kPostColor);
  }
  // The camera stands on the negative z side, so a negative offset puts the picture in front of
  // the frame and the back.
  GameObject& picture = Child(e, "Picture", board.transform(), {0, 0, -0.06f});
  billboard.spriteRenderer = &picture.AddComponent<engine::SpriteRenderer>();
  billboard.spriteRenderer->size = {kBillboardSize, kBillboardSize};
  // Without pictures the renderer is still made, only with no sprite, so the billboard has one to
  // point to.
  if (kMenuPicture < assets.art.billboardPictures.size()) {
    billboard.spriteRenderer->sprite = assets.art.billboardPictures[kMenuPicture];
  }
}

void BuildVolume(engine::Engine& e, const char* tag, Vector3 centre, Vector3 size) {
  GameObject& volume = e.CreateObject(tag);
  volume.SetTag(tag);
  volume.transform().SetPosition(centre);
  auto& box = volume.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  // A trigger reports what enters but does not stop it, so bodies fall on through.
  box.SetIsTrigger(true);
}

Transform& BuildAnchor(engine::Engine& e, const char* name, Vector3 at) {
  GameObject& anchor = e.CreateObject(name);
  anchor.transform().SetPosition(at);
  return anchor.transform();
}

void BuildScenery(engine::Engine& e, const GameAssets& assets, game::EviromentController& sets) {
  for (size_t s = 0; s < assets.library.sceneries.size(); ++s) {
    const art::Scenery& scenery = assets.library.sceneries[s];
    GameObject& world = e.CreateObject("Scenery " + scenery.name);
    world.SetActive(false);
    // Added even when the set has no art, so that an index means the same set here as in the
    // library.
    sets.ListEnvironment.push_back(&world);
    if (s >= assets.art.sceneries.size()) continue;
    const SceneryArt& look = assets.art.sceneries[s];
    // The object is inactive at this point, so the look is in place before OnEnable hands it to
    // the renderer.
    world.AddComponent<SceneryLook>().look = look.look;
    AddMesh(Child(e, "Ground", world.transform(), {0, look.groundHeight, 0}), look.groundMesh,
            Color::white(), look.ground);
    for (const art::PropPlacement& p : scenery.placements) {
      // p.prop must be a valid index into the props of this set's art.
      const PropMeshes& meshes = look.props[static_cast<size_t>(p.prop)];
      GameObject& prop =
          Child(e, "Prop", world.transform(), p.position, Vector3::one() * p.scale, {0, p.yaw, 0});
      if (meshes.lit) AddMesh(prop, meshes.lit, Color::white());
      if (meshes.glowing) {
        // The glow hangs under the prop with no offset, so it shares the prop's place, scale and
        // yaw.
        AddMesh(Child(e, "Glow", prop.transform(), {}), meshes.glowing, Color::white(), {}, true);
      }
    }
  }
}

void BuildSceneryGround(engine::Engine& e, const GameAssets& assets) {
  if (assets.library.sceneries.empty()) return;
  // Starts from the first height and not from 0, which would win wrongly if all the grounds lie
  // below 0.
  float top = assets.library.sceneries[0].groundHeight;
  for (const art::Scenery& scenery : assets.library.sceneries)
    top = std::max(top, scenery.groundHeight);
  GameObject& ground = e.CreateObject("SceneryGround");
  // The centre lies half the thickness down, so the top face is level with the highest ground of
  // all the sets: a top of -8, say, gives a centre of -8.5.
  ground.transform().SetPosition({0, top - kSceneryGroundThickness / 2, 0});
  ground.AddComponent<engine::BoxCollider>().SetSize(kSceneryGroundSize);
}

// The corners of the billboard's frame.
std::vector<Vector3> BillboardCorners() {
  // (3.8 + 0.5) / 2 = 2.15, so around a centre at height 5.2 the corners lie at x -2.15 and 2.15
  // and at y 3.05 and 7.35.
  const float half = (kBillboardSize + kBillboardFrameWidth) / 2;
  std::vector<Vector3> corners;
  for (float x : {-half, half})
    for (float y : {-half, half})
      corners.push_back(kBillboardPosition + Vector3{x, y, kBillboardFrameDepth});
  return corners;
}

void BuildCamera(engine::Engine& e) {
  BuildGameCamera(e, TileCentre(3, kPlayerTile3X3), TileCentre(4, kPlayerTile4X4),
                  BillboardCorners());
}

}  // namespace

ArenaRefs BuildArena(engine::Engine& e, const GameAssets& assets) {
  ArenaRefs level;
  BuildCamera(e);
  GameObject& mapObject = e.CreateObject("MapController");
  auto& map = mapObject.AddComponent<game::MapController>();
  map.listSprite = assets.art.billboardPictures;
  map.listSpritePlatform = assets.art.floorPictures;
  for (const PlatformArt& p : assets.art.platforms) {
    engine::Material m;
    m.texture = p.top;
    map.ListFlatform.push_back(m);
  }
  if (map.listSprite.empty()) {
    // Without a renderer the pictures are plain numbered handles: the turn cycle only
    // compares them.
    for (uint32_t k = 0; k < assets.library.pictures.size(); ++k) {
      // Both lists get an entry for each picture and so stay in step. Numbers from 1 and from 1001
      // keep the two apart for up to 1000 pictures.
      map.listSprite.push_back({k + 1, 1, 1});
      map.listSpritePlatform.push_back({k + 1001, 1, 1});
    }
  }
  // Brings the list to exactly kPlatformCount entries: missing ones become default materials,
  // surplus ones are dropped.
  map.ListFlatform.resize(game::Level::kPlatformCount);
  BuildBillboard(e, assets);

  FloorParts floor3 = BuildFloor(e, assets, 3, kPlayerTile3X3);
  FloorParts floor4 = BuildFloor(e, assets, 4, kPlayerTile4X4);
  level.Map3X3 = floor3.floor;
  level.Map4X4 = floor4.floor;
  level.WayPoint3X3 = floor3.wayPoints;
  level.WayPoint4X4 = floor4.wayPoints;
  level.ListTileMap3X3 = floor3.tiles;
  level.ListTileMap4X4 = floor4.tiles;
  level.ListPlatform3X3 = floor3.platforms;
  level.ListPlatform4X4 = floor4.platforms;

  // The anchors are objects of their own, not children of the floors, so they stay active while a
  // floor is switched off.
  level.PlayerPosInMap3X3 = &BuildAnchor(e, "PlayerPosInMap3X3", TileCentre(3, kPlayerTile3X3));
  level.PlayerPosInMap4X4 = &BuildAnchor(e, "PlayerPosInMap4X4", TileCentre(4, kPlayerTile4X4));
  level.PlayerPosInShop = &BuildAnchor(e, "PlayerPosInShop", kShopAnchor);

  BuildVolume(e, game::tags::kDieCollider, kKillVolumeCentre, kKillVolumeSize);
  BuildVolume(e, game::tags::kDieTrigger, kLockVolumeCentre, kLockVolumeSize);
  BuildSceneryGround(e, assets);

  GameObject& sceneryObject = e.CreateObject("EviromentController");
  auto& sets = sceneryObject.AddComponent<game::EviromentController>();
  BuildScenery(e, assets, sets);
  level.enviromentController = &sets;
  return level;
}

// Hands the built arena over to the level and the controller. Only pointers and lists of pointers
// are copied, so both refer to the same scene objects and arena itself need not be kept.
void ApplyArenaDimensions(const ArenaRefs& arena, game::Level& level,
                          game::GamePlayController& controller) {
  level.enviromentController = arena.enviromentController;
  level.Map3X3 = arena.Map3X3;
  level.Map4X4 = arena.Map4X4;
  level.WayPoint3X3 = arena.WayPoint3X3;
  level.WayPoint4X4 = arena.WayPoint4X4;
  level.ListTileMap3X3 = arena.ListTileMap3X3;
  level.ListTileMap4X4 = arena.ListTileMap4X4;
  level.ListPlatform3X3 = arena.ListPlatform3X3;
  level.ListPlatform4X4 = arena.ListPlatform4X4;
  controller.PlayerPosInMap3X3 = arena.PlayerPosInMap3X3;
  controller.PlayerPosInMap4X4 = arena.PlayerPosInMap4X4;
  controller.PlayerPosInShop = arena.PlayerPosInShop;
}

}  // namespace scenes
