/*
 * Packs a tick count into the low 62 bits of a value and a kind mark into the top two, then writes
 * it as signed decimal. Reading reverses the steps and refuses text whose mark or range does not
 * fit. Both directions share the wrap at kTicksCeiling and must change together.
 */
#include "game/state/date_time.hpp"

#include <charconv>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"

namespace game {
namespace {

constexpr uint64_t kLocalKind = uint64_t{1} << 63;
constexpr uint64_t kUtcKind = uint64_t{1} << 62;
constexpr uint64_t kKindMask = kLocalKind | kUtcKind;
constexpr uint64_t kTicksMask = ~kKindMask;
// Local moments just after 0001-01-01 can be before it in UTC; those wrap around.
constexpr int64_t kTicksCeiling = int64_t{1} << 62;
constexpr int64_t kTicksPerDay = 86'400 * engine::Clock::kTicksPerSecond;
// 9999-12-31 23:59:59.9999999.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

}  // namespace

DateTime DateTime::Now() {
  return DateTime{engine::Clock::Current().UtcTicks()};
}

int64_t DateTime::LocalTicks() const {
  // The offset is asked for at this moment, not at the present one, since daylight saving can make
  // them differ.
  return utcTicks + engine::Clock::Current().LocalOffset(utcTicks);
}

std::string DateTime::ToText() const {
  // A moment one tick before year 1 is -1 and is stored as 2^62 - 1; FromText takes 2^62 off
  // again.
  int64_t ticks = utcTicks < 0 ? utcTicks + kTicksCeiling : utcTicks;
  uint64_t bits = (static_cast<uint64_t>(ticks) & kTicksMask) | kLocalKind;
  return std::to_string(static_cast<int64_t>(bits));
}

std::optional<DateTime> DateTime::FromText(std::string_view text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  uint64_t bits = static_cast<uint64_t>(value);
  int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  switch (bits & kKindMask) {
    case kLocalKind:
      // The last day below the ceiling is read as wrapped. Real dates end far lower, so the two
      // ranges do not meet.
      if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
      // A day of slack at both ends covers the shift between local time and UTC.
      if (ticks < -kTicksPerDay || ticks > kMaxTicks + kTicksPerDay) return std::nullopt;
      return DateTime{ticks};
    case kUtcKind:
      if (ticks > kMaxTicks) return std::nullopt;
      return DateTime{ticks};
    // Values with neither mark, or with both, are refused.
    default:
      return std::nullopt;
  }
}

DateTime DateTime::FromTextOrNow(std::string_view text) {
  if (std::optional<DateTime> moment = FromText(text)) return *moment;
  engine::Log("date-time: \"", text, "\" is not a stored moment; using now");
  return Now();
}

}  // namespace game
