// The stored date-time text: a moment read back is written and read again unchanged,
// and anything else falls back to now.
#include <cstdint>
#include <string_view>

#include "fuzz/common.hpp"
#include "game/state/date_time.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<game::DateTime> moment = game::DateTime::FromText(text);
  game::DateTime read = game::DateTime::FromTextOrNow(text);
  (void)read.LocalTicks();
  if (!moment) return 0;
  if (read != *moment) Broken("FromTextOrNow gives another moment than FromText");
  std::optional<game::DateTime> again = game::DateTime::FromText(moment->ToText());
  if (!again || *again != *moment) Broken("a moment written and read back changes");
  (void)moment->LocalTicks();
  return 0;
}
