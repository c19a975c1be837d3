#pragma once
// Where the joystick listens: the whole screen below the top HUD, and above the ad
// banner while it shows by half the base, so the base, shown under the finger, never
// sits under the banner.
#include "engine/core/component.hpp"
#include "engine/ui/rect_transform.hpp"

namespace scenes {

class JoystickArea : public engine::Component {
 public:
  // Reference units of the canvas.
  float topInset = 0;
  float baseHalf = 0;

  void Awake() override;
  void Update() override { Layout(); }
  // Fits the area between the banner, if it shows, and the top HUD.
  void Layout();

 private:
  // The top of the shown banner in the area's canvas units, 0 without one.
  float BannerTop() const;

  engine::ui::RectTransform* area_ = nullptr;
  float bottom_ = -1, top_ = -1;
};

}  // namespace scenes
