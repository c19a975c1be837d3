// The game camera of "MainMenu" and its markers.
#include "engine/render/camera.hpp"
#include "game/characters/camera_follow.hpp"
#include "scenes/main_menu_flow.hpp"

namespace scenes {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// ---- scene values --------------------------------------------------------------
// Views are placed for the 4x4 floor; on the 3x3 floor the start view moves forward by
// the difference of the player's spots. The playing view stands above and behind the
// player's 4x4 spot, straight over it in x (the follow keeps the player's x), pitched so
// that the player stands a little above the middle of the screen: the joystick's area
// stays below it and the whole floor and the billboard stay in view on both floors, in
// a portrait window and in a landscape one.
constexpr Vector3 kStartOffset{0.67f, 15.5f, -17.5f};  // from the player's 4x4 spot
constexpr Vector3 kStartLookAt{0, 0.2f, 1.8f};
constexpr Vector3 kPlayOffset{0, 15.5f, -21};  // from the player's 4x4 spot
constexpr float kPlayPitch = 40;               // degrees down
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

}  // namespace

void BuildGameCamera(engine::Engine& e, Vector3 playerSpot3X3, Vector3 playerSpot4X4) {
  engine::GameObject& cam = e.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  const Vector3 start = playerSpot4X4 + kStartOffset;
  const Vector3 play = playerSpot4X4 + kPlayOffset;
  Quaternion startRotation = Looking(start, kStartLookAt);
  cam.transform().SetPositionAndRotation(start, startRotation);
  cam.AddComponent<engine::Camera>().fieldOfView = kFieldOfView;
  auto& follow = cam.AddComponent<game::CameraFollow>();
  follow.smoothFactor = kSmoothFactor;
  follow.PlayerPos1 = &Marker(e, "PlayerPos1", playerSpot3X3);
  follow.PlayerPos2 = &Marker(e, "PlayerPos2", playerSpot4X4);
  follow.CamPosStart = &Marker(e, "CamPosStart", start, startRotation);
  follow.CamSecondPos = &Marker(e, "CamSecondPos", play, Quaternion::Euler(kPlayPitch, 0, 0));
  follow.CameraShop = &Marker(e, "CameraShop", kShopPosition);
}

}  // namespace scenes
