/*
 * Turns dependency states into their names and configuration text into integers, with a fallback
 * result instead of an error.
 */
#include "platform/services.hpp"

#include <charconv>

namespace platform {

std::string_view NameOf(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a number outside the enum.
  return "UnavailableOther";
}

int64_t ConfigValue::LongValue() const {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one integer in range: "42" gives 42, while "42.5", " 42", an empty text
  // and an overflowing number give 0.
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace platform
