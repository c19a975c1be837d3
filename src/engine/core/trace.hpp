#pragma once
// The trace: one JSON object per line, {"t": T, "ev": NAME, ...fields}, T being game
// seconds since start with millisecond precision, never decreasing. Closed = no cost
// beyond a branch. Lines wait in memory until Flush, which the runner calls at the end of
// every frame, so a killed run loses at most its last frame. docs/trace.md lists every
// event.
#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/json/value.hpp"

namespace engine {

class Trace {
 public:
  static bool Open(const std::filesystem::path& file);
  static void Close();
  static bool IsOpen();
  // Hands the lines written since the last flush to the OS.
  static void Flush();
  // Where T comes from; the runner points it at the game clock.
  static void SetTimeSource(std::function<double()> source);
  // Fields is an object; its members follow "t" and "ev" in order.
  static void Emit(std::string_view ev, const json::Value& fields = json::Value::Object());
  // Every line written so far, for tests that watch events without a file.
  static void SetListener(std::function<void(const json::Value&)> listener);
};

}  // namespace engine
