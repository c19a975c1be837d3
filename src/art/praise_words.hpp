#pragma once
// The praise words shown across the screen at a knock-over: "PERFECT", "GREAT",
// "EXCELLENT", "COOL" and "GOOD" in chunky glossy lettering, one picture each.
#include <vector>

#include "art/ui_sprites.hpp"

namespace art {

inline constexpr int kPraiseWidth = 780;  // pixels; the word is fitted inside
inline constexpr int kPraiseHeight = 230;

// Named "Perfect", "Great", "Excellent", "Cool", "Good", in that order.
std::vector<NamedImage> GeneratePraiseWords();
// The same names in the same order, with no pictures yet.
std::vector<NamedImage> PraiseWordSlots();
// Their pictures alone, in that order.
std::vector<engine::Image> PaintPraiseWords();

}  // namespace art
