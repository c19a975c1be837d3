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
// the difference of the player's spots.
constexpr Vector3 kStartPosition{0, 16.5f, -18.84f};
constexpr Vector3 kStartLookAt{0, 1.2f, 0.26f};
constexpr Vector3 kPlayPosition{0, 15.0f, -14.2f};
constexpr Vector3 kPlayLookAt{0, 0.4f, 0.6f};
constexpr Vector3 kShopPosition{-6, -0.7f, -15.4f};
constexpr float kFieldOfView = 50;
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
  Quaternion startRotation = Looking(kStartPosition, kStartLookAt);
  cam.transform().SetPositionAndRotation(kStartPosition, startRotation);
  cam.AddComponent<engine::Camera>().fieldOfView = kFieldOfView;
  auto& follow = cam.AddComponent<game::CameraFollow>();
  follow.smoothFactor = kSmoothFactor;
  follow.PlayerPos1 = &Marker(e, "PlayerPos1", playerSpot3X3);
  follow.PlayerPos2 = &Marker(e, "PlayerPos2", playerSpot4X4);
  follow.CamPosStart = &Marker(e, "CamPosStart", kStartPosition, startRotation);
  follow.CamSecondPos =
      &Marker(e, "CamSecondPos", kPlayPosition, Looking(kPlayPosition, kPlayLookAt));
  follow.CameraShop = &Marker(e, "CameraShop", kShopPosition);
}

}  // namespace scenes
