/*
 * Builds outlined text, tinted pictures and panel buttons as children of a given transform, each
 * on a rectangle from UiRect. TextButton is put together from the other builders: Picture makes
 * the background and the optional icon, Label the caption. Each builder returns a reference to
 * what it has added, so the caller can go on setting fields or add a click listener. No state is
 * kept between calls.
 */
#include "scenes/reward_ui.hpp"

#include "art/ui_sprites.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes::reward_ui {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kOutlineShare = 0.08f;
constexpr float kButtonFontShare = 0.42f;  // of the button's height
constexpr float kIconShare = 0.62f;

}  // namespace

engine::ui::Text& Label(engine::Engine& e, engine::Transform& parent, const char* name,
                        const std::string& text, Vector2 anchor, Vector2 position, Vector2 size,
                        float fontSize, Color color) {
  auto& label =
      UiRect(e, name, parent, anchor, position, size).gameObject().AddComponent<engine::ui::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  // The outline grows with the font: size 50 gets 4 units, so small and large labels keep the same
  // look.
  label.outlineWidth = fontSize * kOutlineShare;
  label.outlineColor = kOutline;
  // Text too wide for its rectangle runs past the sides instead of wrapping to a second line.
  label.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  return label;
}

engine::ui::Image& Picture(engine::Engine& e, engine::Transform& parent, const char* name,
                           engine::Sprite sprite, Vector2 anchor, Vector2 position, Vector2 size,
                           Color color) {
  auto& image = UiRect(e, name, parent, anchor, position, size)
                    .gameObject()
                    .AddComponent<engine::ui::Image>();
  image.sprite = sprite;
  image.color = color;
  return image;
}

engine::ui::Button& TextButton(engine::Engine& e, engine::Transform& parent, engine::Sprite panel,
                               const char* name, const std::string& text, Vector2 position,
                               Vector2 size, Color color, engine::Sprite icon) {
  auto& image = Picture(e, parent, name, panel, kCentre, position, size, color);
  image.type = engine::ui::ImageType::Sliced;
  float border = art::kPanelBorder;
  image.border = {border, border, border, border};
  auto& button = image.gameObject().AddComponent<engine::ui::Button>();
  float font = size.y * kButtonFontShare;
  if (!icon) {
    Label(e, image.transform(), "Text", text, kCentre, {}, size, font);
    return button;
  }
  // A button 400 x 100 gets an icon 62 square. The label gives up those 62 units of width and
  // moves right by half of them, 31, which keeps its right edge where it was.
  float side = size.y * kIconShare;
  Picture(e, image.transform(), "Icon", icon, {0, 0.5f}, {side, 0}, {side, side}).raycastTarget =
      false;
  Label(e, image.transform(), "Text", text, kCentre, {side * 0.5f, 0}, {size.x - side, size.y},
        font);
  return button;
}

engine::Transform& Area(engine::Engine& e, engine::Transform& parent, const char* name,
                        Vector2 anchor, Vector2 position, Vector2 size) {
  return UiRect(e, name, parent, anchor, position, size).transform();
}

}  // namespace scenes::reward_ui
