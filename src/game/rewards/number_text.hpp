#pragma once
// A number as the panels print it: whole numbers without decimals ("180"), others with
// the fewest digits that read back as the same float ("12.5").
#include <string>

namespace game {

std::string NumberText(float value);

}  // namespace game
