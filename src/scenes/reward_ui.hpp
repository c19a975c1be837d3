#pragma once
// Small builders the reward panels share: outlined labels, pictures and labelled buttons
// on the UI canvas, sized in reference units.
#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/handles.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace scenes::reward_ui {

inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vector2 kTop{0.5f, 1};
inline constexpr engine::Color kOutline = engine::Color::FromBytes(40, 30, 80);

engine::ui::Text& Label(engine::Engine& e, engine::Transform& parent, const char* name,
                        const std::string& text, engine::Vector2 anchor, engine::Vector2 position,
                        engine::Vector2 size, float fontSize,
                        engine::Color color = engine::Color::white());
engine::ui::Image& Picture(engine::Engine& e, engine::Transform& parent, const char* name,
                           engine::Sprite sprite, engine::Vector2 anchor, engine::Vector2 position,
                           engine::Vector2 size, engine::Color color = engine::Color::white());
// A rounded button named `name` with a centred label, or with an icon left of it.
engine::ui::Button& TextButton(engine::Engine& e, engine::Transform& parent, engine::Sprite panel,
                               const char* name, const std::string& text, engine::Vector2 position,
                               engine::Vector2 size, engine::Color color, engine::Sprite icon = {});
// A button text that ends in a cash amount, written as a whole number: "CLAIM 90".
std::string CashLabel(const char* words, float amount);
// An area without a picture of its own.
engine::Transform& Area(engine::Engine& e, engine::Transform& parent, const char* name,
                        engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

}  // namespace scenes::reward_ui
