#pragma once
// The look of the world around the meshes: sky gradient, fog and light. One per renderer;
// each scenery set writes its own.
#include "engine/core/math.hpp"

namespace engine {

struct RenderSettings {
  Color skyTop = Color::FromBytes(78, 150, 235);
  Color skyHorizon = Color::FromBytes(190, 225, 250);
  Color skyBottom = Color::FromBytes(120, 170, 215);
  bool fog = true;
  Color fogColor = Color::FromBytes(190, 225, 250);
  float fogStart = 20;       // no fog nearer the camera than this
  float fogDensity = 0.02f;  // beyond fogStart: 1 - exp(-density * distance)
  Color ambientSky = Color::FromBytes(150, 170, 210);
  Color ambientGround = Color::FromBytes(95, 85, 80);
  float ambientIntensity = 0.68f;
  Vector3 sunDirection{-0.35f, -0.85f, 0.4f};  // the way the light travels
  Color sunColor = Color::FromBytes(255, 244, 225);
  float sunIntensity = 0.75f;
  float rimStrength = 0.25f;  // soft light on silhouettes
};

}  // namespace engine
