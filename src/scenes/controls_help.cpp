/*
 * Puts the shared controls text into one white label at the place and size the caller gives, and
 * returns it for further adjustment.
 */
#include "scenes/controls_help.hpp"

#include "scenes/main_menu_flow.hpp"

namespace scenes {

namespace {
constexpr engine::Color kHelpColor = engine::Color::FromBytes(255, 255, 255);
}  // namespace

engine::ui::Text& BuildControlsHelp(engine::Engine& e, engine::Transform& parent,
                                    engine::Vector2 anchor, engine::Vector2 position,
                                    engine::Vector2 size, float fontSize) {
  engine::ui::Text& help =
      flow_ui::Label(e, parent, kControlsText, anchor, position, size, fontSize, kHelpColor);
  help.gameObject().SetName(kControlsHelpName);
  // The text has three lines, so they are set a little apart.
  help.lineSpacing = 1.15f;
  return help;
}

}  // namespace scenes
