#pragma once
// A moment as the stored settings keep it ("DateTimeStart", "DateTimeFirstSession"):
// the decimal text of a signed 64-bit value holding the moment in UTC as 100 ns ticks
// since 0001-01-01 00:00, with bit 63 set to mark it as a local-time value (so the
// text is negative). Reading gives the moment back; LocalTicks shows it in local time.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct DateTime {
  int64_t utcTicks = 0;

  // The current moment of the engine's clock.
  static DateTime Now();
  // The same moment on the local wall clock, in ticks since 0001-01-01 00:00 (the clock's
  // time zone: none in a headless run).
  int64_t LocalTicks() const;

  // The stored text, e.g. "-8584035796854775808" for 2026-12-23 12:00:00 UTC.
  std::string ToText() const;
  // The moment a stored text holds; nothing for text that is not one.
  static std::optional<DateTime> FromText(std::string_view text);
  // As FromText, but text that is not a moment gives a log line and Now(), so a
  // difference taken from it is zero.
  static DateTime FromTextOrNow(std::string_view text);

  auto operator<=>(const DateTime&) const = default;
};

}  // namespace game
