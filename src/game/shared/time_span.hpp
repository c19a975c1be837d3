#pragma once
// A span of 100 ns ticks as text: an optional "-", whole days and "." only when there
// are days, then hh:mm:ss, then "." and seven digits only when there is a fraction.
// 3.25 s reads 00:00:03.2500000; 1 day 2 h 3 min 4 s reads 1.02:03:04.
#include <cstdint>
#include <string>

namespace game {

std::string TimeSpanText(int64_t ticks);

}  // namespace game
