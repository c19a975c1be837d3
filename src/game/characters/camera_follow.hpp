#pragma once
// The game camera: the menu view of the arena, the fly-in when play starts, following
// the player's character, the look at the fall after a death, a second of close follow
// after a win, and the shop view. It works with marker transforms set in the scene, and
// frames the playing view for the window's shape when the scene gives framing rules.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "game/characters/camera_framing.hpp"

namespace game {

class CameraFollow : public engine::Component, public engine::SharedInstance<CameraFollow> {
 public:
  engine::Transform* Player = nullptr;
  engine::Transform* PlayerPos1 = nullptr;
  engine::Transform* PlayerPos2 = nullptr;
  engine::Vector3 DeltaCurrentPos{};
  engine::Vector3 camOffset{};
  engine::Vector3 newPos{};
  engine::Transform* _transform = nullptr;
  bool isCameraStart = false;
  bool isCameraPlayerDie = false;
  bool isCameraWon = false;
  engine::Transform* targetCamera = nullptr;
  engine::Vector3 CamEnd{};
  float smoothFactor = 0.5f;
  engine::Transform* CamPosStart = nullptr;
  engine::Transform* CamSecondPos = nullptr;
  engine::Transform* CameraShop = nullptr;
  // The playing view for each window shape; without floor sizes the playing view is the
  // markers' and the camera follows the player everywhere.
  FramingRules framingRules;
  // The playing view for the window and floor of the last physics step.
  Framing framing;

  // The shop view's tilt about x, in degrees.
  static constexpr float kShopTilt = -11.005f;
  static constexpr float kFlyInSeconds = 1;
  static constexpr float kDieSeconds = 1.2f;
  static constexpr double kWinSeconds = 1;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void CamOffsetMap3x3();
  void CamOffsetMap4x4();
  void StartGamepLay();
  void CameraPlayerDie(engine::Transform* target);
  void CameraPlayerWin();
  engine::Routine waitLookAtPlayer();
  void CameraStart();
  void CameraInShop();
  void CameraFollowPlayer(float deltaOffset);
  // Frames the playing view anew when the window's shape or the floor changed: the
  // playing view marker, and while following the offset and the field of view.
  void Reframe();

 private:
  // A transform field checked against the object it belonged to when last seen: a
  // field whose object died reads null instead of dangling.
  struct Link {
    const engine::Transform* seen = nullptr;
    engine::Ref<engine::GameObject> object;
    engine::Transform* Check(engine::Transform*& field);
  };
  void FlyInDone();
  // Player, looked up by its tag when it is missing or gone.
  engine::Transform* FindPlayer();
  void LookAt(engine::Transform*& target, Link& link);
  Link player_;
  Link target_;
  bool framed_ = false;
  float framedAspect_ = 0;
  bool framed3X3_ = false;
  engine::Vector3 framedShift_{};
  float startFieldOfView_ = 0;
};

}  // namespace game
