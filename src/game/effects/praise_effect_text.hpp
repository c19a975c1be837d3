#pragma once
// The kinds of praise shown when the player knocks opponents over, in the order of
// their numbers. The praise sweep takes its pictures by these.
#include <string_view>

namespace game {

struct PraiseEffectText {
  enum class TextType { Perfect = 0, Great = 1, Excellent = 2, Cool = 3, Good = 4 };
  static constexpr int kTextTypeCount = 5;
  static std::string_view NameOf(TextType type);

  TextType textType = TextType::Perfect;
};

}  // namespace game
