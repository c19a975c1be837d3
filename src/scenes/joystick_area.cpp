/*
 * Fits a UI rectangle between the top inset and a shown ad banner, checked on each Update.
 * BannerTop turns the banner's world height into canvas units, and Layout touches the rectangle
 * only when a margin has changed.
 */
#include "scenes/joystick_area.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"
#include "scenes/ad_screen.hpp"

namespace scenes {

namespace {
constexpr const char* kBannerName = "AdBanner";
}

void JoystickArea::Awake() {
  area_ = GetComponent<engine::ui::RectTransform>();
}

float JoystickArea::BannerTop() const {
  AdScreen* ads = AdScreen::instance;
  engine::Transform* banner = ads ? ads->transform().Find(kBannerName) : nullptr;
  auto* strip = banner ? banner->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  engine::ui::Canvas* canvas = area_ ? area_->canvas() : nullptr;
  if (!strip || !strip->gameObject().activeInHierarchy() || !canvas) return 0;
  const float scale = canvas->scaleFactor();
  return scale > 0 ? strip->worldRect().max().y / scale : 0;
}

void JoystickArea::Layout() {
  const float banner = BannerTop();
  const float bottom = banner > 0 ? banner + baseHalf : 0;
  if (!area_ || (bottom == bottom_ && topInset == top_)) return;
  bottom_ = bottom;
  top_ = topInset;
  area_->SetAnchors({0, 0}, {1, 1});
  area_->SetPivot({0.5f, 0.5f});
  area_->SetSizeDelta({0, -(topInset + bottom)});
  // With stretched anchors the centre moves by half the margins' difference: bottom 250 and top
  // 150 lift it by 50.
  area_->SetAnchoredPosition({0, (bottom - topInset) / 2});
}

}  // namespace scenes
