/*
 * Small builders shared by the flow screens: Label and Picture each place a rect under a parent,
 * add one drawing component and return it, so that callers can adjust the rest, while Icon finds a
 * sprite by name.
 */
#include "scenes/main_menu_flow.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes::flow_ui {

namespace {
constexpr engine::Color kOutline = engine::Color::FromBytes(40, 30, 80);
constexpr float kOutlineShare = 0.08f;
}  // namespace

engine::ui::Text& Label(engine::Engine& e, engine::Transform& parent, const std::string& text,
                        engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                        float fontSize, engine::Color color) {
  auto& rect = UiRect(e, "Text", parent, anchor, position, size);
  auto& label = rect.gameObject().AddComponent<engine::ui::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.outlineWidth = fontSize * kOutlineShare;
  label.outlineColor = kOutline;
  // The shadow drops straight down by the outline's width: at font size 100 both are 8 units.
  label.shadowOffset = {0, -fontSize * kOutlineShare};
  return label;
}

engine::ui::Image& Picture(engine::Engine& e, engine::Transform& parent, const std::string& name,
                           engine::Sprite sprite, engine::Vector2 anchor, engine::Vector2 position,
                           engine::Vector2 size, engine::Color color) {
  auto& rect = UiRect(e, name, parent, anchor, position, size);
  auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
  image.sprite = sprite;
  image.color = color;
  return image;
}

engine::Sprite Icon(const GameAssets& assets, std::string_view name) {
  for (const auto& [iconName, sprite] : assets.art.icons) {
    if (iconName == name) return sprite;
  }
  // An unknown name gives an empty sprite and no error, so a misspelt icon shows up only on
  // screen.
  return {};
}

}  // namespace scenes::flow_ui
