/*
 * Turns a praise kind into its English name; a value outside the enum's five falls past the switch
 * to "Perfect".
 */
#include "game/effects/praise_effect_text.hpp"

namespace game {

std::string_view PraiseEffectText::NameOf(TextType type) {
  switch (type) {
    case TextType::Perfect:
      return "Perfect";
    case TextType::Great:
      return "Great";
    case TextType::Excellent:
      return "Excellent";
    case TextType::Cool:
      return "Cool";
    case TextType::Good:
      return "Good";
  }
  return "Perfect";
}

}  // namespace game
