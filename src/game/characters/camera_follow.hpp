#pragma once
// The game camera; the level set-up and the match end reach it through its shared
// instance.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

class CameraFollow : public engine::Component, public engine::SharedInstance<CameraFollow> {
 public:
  engine::Transform* PlayerPos1 = nullptr;
  engine::Transform* PlayerPos2 = nullptr;
  engine::Vector3 camOffset{};
  bool isCameraStart = false;
  bool isCameraPlayerDie = false;
  bool isCameraWon = false;
  engine::Transform* CamPosStart = nullptr;
  engine::Transform* CamSecondPos = nullptr;

  void Awake() override { SetInstance(this); }
  virtual void CamOffsetMap3x3() {}
  virtual void CamOffsetMap4x4() {}
  virtual engine::Routine waitLookAtPlayer() { co_return; }
};

}  // namespace game
