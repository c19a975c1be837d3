/*
 * Keeps registered rectangles at one of two spots, chosen by screen aspect: Add records both, and
 * Update polls Place, which writes only when wide_ changes or Add forces it.
 */
#include "scenes/wide_place.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"

namespace scenes {

void WidePlaces::Add(engine::ui::RectTransform& rect, engine::Vector2 anchor,
                     engine::Vector2 position) {
  // The layout held at this moment becomes the narrow spot, so add a rectangle before moving it.
  entries_.push_back({rect.gameObject().ref(),
                      &rect,
                      {rect.anchorMin(), rect.anchorMax(), rect.anchoredPosition()},
                      {anchor, anchor, position}});
  Place(true);
}

void WidePlaces::Place(bool always) {
  auto* own = GetComponent<engine::ui::RectTransform>();
  engine::ui::Canvas* canvas = own ? own->canvas() : nullptr;
  if (!canvas) return;
  const engine::Vector2 screen = canvas->screenSize();
  const int wide = screen.y > 0 && screen.x / screen.y >= minAspect ? 1 : 0;
  if (wide == wide_ && !always) return;
  wide_ = wide;
  for (const Entry& entry : entries_) {
    // Checked before entry.rect is touched, because that raw pointer does not keep its object
    // alive.
    engine::GameObject* alive = entry.object.Get();
    if (!alive || alive->isDestroyed()) continue;
    const Spot& spot = wide ? entry.wide : entry.narrow;
    entry.rect->SetAnchors(spot.anchorMin, spot.anchorMax);
    entry.rect->SetAnchoredPosition(spot.position);
  }
}

}  // namespace scenes
