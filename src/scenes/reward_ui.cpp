/*
 * Builds labels, pictures and buttons for the reward panels: UiRect makes a rectangle under a
 * parent, then a UI component is added to its object. TextButton is put together from the other
 * builders, with the button's own picture as parent of its icon and label. Callers get references
 * to parts that live in the scene, and nothing is remembered here between calls.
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
constexpr float kIconMarginShare = 0.25f;  // of the button's height, left of the icon and the text

// Shrinks the label's font until its text fits the label's width.
void FitWidth(engine::ui::Text& label, float width) {
  // Text width is taken to grow in step with the font, so one division is enough: text 400 wide in
  // a room of 320 brings a font of 50 down to 40. A measured width of zero or less leaves before
  // the division.
  float wide = label.preferredSize().x;
  if (wide <= width || wide <= 0) return;
  label.fontSize *= width / wide;
  // The outline came from the old font size, so it is worked out again to keep its share.
  label.outlineWidth = label.fontSize * kOutlineShare;
}

}  // namespace

engine::ui::Text& Label(engine::Engine& e, engine::Transform& parent, const char* name,
                        const std::string& text, Vector2 anchor, Vector2 position, Vector2 size,
                        float fontSize, Color color) {
  auto& label =
      UiRect(e, name, parent, anchor, position, size).gameObject().AddComponent<engine::ui::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.outlineWidth = fontSize * kOutlineShare;
  label.outlineColor = kOutline;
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
  // Without an icon the font is not fitted, so long text can run past the button's sides.
  if (!icon) {
    Label(e, image.transform(), "Text", text, kCentre, {}, size, font);
    return button;
  }
  // The icon at the left edge, the text centred in the room right of it.
  float side = size.y * kIconShare;
  float margin = size.y * kIconMarginShare;
  Picture(e, image.transform(), "Icon", icon, {0, 0.5f}, {margin + side * 0.5f, 0}, {side, side})
      .raycastTarget = false;
  // A button of 400 by 100 has margin 25 and side 62: the text starts at 99.5, is 275.5 wide and
  // has its centre at 237.25, with one margin left free on the right.
  float textLeft = margin + side + margin * 0.5f;
  float textWidth = size.x - textLeft - margin;
  auto& label = Label(e, image.transform(), "Text", text, {0, 0.5f},
                      {textLeft + textWidth * 0.5f, 0}, {textWidth, size.y}, font);
  FitWidth(label, textWidth);
  return button;
}

std::string CashLabel(const char* words, float amount) {
  // The cast cuts the fraction off instead of rounding: 89.9 gives 89.
  return words + std::to_string(static_cast<int>(amount));
}

engine::Transform& Area(engine::Engine& e, engine::Transform& parent, const char* name,
                        Vector2 anchor, Vector2 position, Vector2 size) {
  return UiRect(e, name, parent, anchor, position, size).transform();
}

}  // namespace scenes::reward_ui
