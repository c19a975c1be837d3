/*
 * Writes whole values below a billion as plain digits, so 100000 does not turn into "1e+05";
 * others take the shortest exact form, such as "12.5".
 */
#include "game/rewards/number_text.hpp"

#include <charconv>
#include <cmath>

namespace game {

std::string NumberText(float value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f) {
    return std::to_string(static_cast<long long>(value));
  }
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace game
