// The game camera of "MainMenu" and its markers.
#include "engine/render/camera.hpp"
#include "game/characters/camera_follow.hpp"
#include "scenes/arena_tiles.hpp"
#include "scenes/main_menu_flow.hpp"

namespace scenes {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// ---- scene values --------------------------------------------------------------
// Views are placed for the 4x4 floor; on the 3x3 floor the start view moves forward by
// the difference of the player's spots. The playing view stands above and behind the
// player, pitched so that the player stands a little above the middle of a portrait
// screen. A landscape window has room to the sides but little in height: its view comes
// closer with a wider angle, so the floor fills half the height and the characters can
// be told apart. Shapes in between blend the two. Beyond the follow box the camera holds,
// so the whole floor, clear of the banner strip along the bottom, and the billboard stay
// in view.
constexpr Vector3 kStartOffset{0.67f, 15.5f, -17.5f};  // from the player's 4x4 spot
constexpr Vector3 kStartLookAt{0, 0.2f, 1.8f};
constexpr Vector3 kPlayOffset{0, 15.5f, -21};  // from the player, portrait
constexpr float kPlayPitch = 40;               // degrees down
constexpr float kPortraitAspect = 9.0f / 16;
constexpr float kLandscapeAspect = 16.0f / 9;
constexpr float kLandscapeFieldOfView = 65;
constexpr Vector3 kLandscapeOffset{0, 10.28f, -9.76f};  // from the player
constexpr float kMarginSide = 0.02f;
constexpr float kMarginBottom = 0.1f;  // the banner strip, 170 of the 1920 reference units
constexpr float kMarginTop = 0.02f;
constexpr Vector3 kShopPosition{-6, -0.7f, -15.4f};
constexpr float kFieldOfView = 60;
constexpr float kSmoothFactor = 0.5f;

Quaternion Looking(Vector3 from, Vector3 at) {
  return Quaternion::LookRotation(at - from);
}

Transform& Marker(engine::Engine& e, const char* name, Vector3 at,
                  Quaternion rotation = Quaternion::identity()) {
  engine::GameObject& marker = e.CreateObject(name);
  marker.transform().SetPositionAndRotation(at, rotation);
  return marker.transform();
}

float FloorHalf(int n) {
  return (n - 1) * arena::kTilePitch / 2 + arena::kTileSize / 2;
}

game::FramingRules Rules(const std::vector<Vector3>& keepInView) {
  game::FramingRules rules;
  rules.pitch = kPlayPitch;
  rules.portrait = {kPortraitAspect, kFieldOfView, kPlayOffset};
  rules.landscape = {kLandscapeAspect, kLandscapeFieldOfView, kLandscapeOffset};
  rules.marginSide = kMarginSide;
  rules.marginBottom = kMarginBottom;
  rules.marginTop = kMarginTop;
  rules.floorHalf3X3 = FloorHalf(3);
  rules.floorHalf4X4 = FloorHalf(4);
  rules.keepInView = keepInView;
  return rules;
}

}  // namespace

void BuildGameCamera(engine::Engine& e, Vector3 playerSpot3X3, Vector3 playerSpot4X4,
                     const std::vector<Vector3>& keepInView) {
  engine::GameObject& cam = e.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  const Vector3 start = playerSpot4X4 + kStartOffset;
  const Vector3 play = playerSpot4X4 + kPlayOffset;
  Quaternion startRotation = Looking(start, kStartLookAt);
  cam.transform().SetPositionAndRotation(start, startRotation);
  cam.AddComponent<engine::Camera>().fieldOfView = kFieldOfView;
  auto& follow = cam.AddComponent<game::CameraFollow>();
  follow.smoothFactor = kSmoothFactor;
  follow.framingRules = Rules(keepInView);
  follow.PlayerPos1 = &Marker(e, "PlayerPos1", playerSpot3X3);
  follow.PlayerPos2 = &Marker(e, "PlayerPos2", playerSpot4X4);
  follow.CamPosStart = &Marker(e, "CamPosStart", start, startRotation);
  follow.CamSecondPos = &Marker(e, "CamSecondPos", play, Quaternion::Euler(kPlayPitch, 0, 0));
  follow.CameraShop = &Marker(e, "CameraShop", kShopPosition);
}

}  // namespace scenes
