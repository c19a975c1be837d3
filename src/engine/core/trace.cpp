/*
 * Holds one process-wide trace state and turns each emitted event into a JSON line for the open
 * file, the listener, or both. Emit builds the line once, stamps it with the time, hands it to the
 * listener first and then writes it. Open and SetTimeSource restart the timeline at zero, while
 * Close leaves the clock and the listener in place.
 */
#include "engine/core/trace.hpp"

#include <cmath>
#include <cstdio>
#include <memory>

namespace engine {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

struct TraceState {
  std::unique_ptr<std::FILE, FileCloser> file;
  std::function<double()> timeSource;
  std::function<void(const json::Value&)> listener;
  double lastT = 0;
  bool unflushed = false;
};

TraceState& State() {
  static TraceState state;
  return state;
}

// Rounds to whole milliseconds, then holds at the last value given out: after 1.235, a reading of
// 1.2 still gives 1.235. With no time source the reading is 0.
double NowRounded(TraceState& s) {
  double t = s.timeSource ? s.timeSource() : 0.0;
  t = std::round(t * 1000.0) / 1000.0;
  if (t < s.lastT) t = s.lastT;
  s.lastT = t;
  return t;
}

}  // namespace

bool Trace::Open(const std::filesystem::path& file) {
  TraceState& s = State();
  // A trace may go into a folder the run has not made yet, such as its data folder.
  if (file.has_parent_path()) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
  }
  s.file.reset(std::fopen(file.string().c_str(), "w"));
  s.lastT = 0;
  return s.file != nullptr;
}

void Trace::Close() {
  State().file.reset();
}

bool Trace::IsOpen() {
  return State().file != nullptr;
}

void Trace::Flush() {
  TraceState& s = State();
  if (!s.file || !s.unflushed) return;
  std::fflush(s.file.get());
  s.unflushed = false;
}

void Trace::SetTimeSource(std::function<double()> source) {
  // A new clock starts a new timeline.
  State().timeSource = std::move(source);
  State().lastT = 0;
}

void Trace::SetListener(std::function<void(const json::Value&)> listener) {
  State().listener = std::move(listener);
}

void Trace::Emit(std::string_view ev, const json::Value& fields) {
  TraceState& s = State();
  // Leaving before the clock is read means lastT advances only for events that have a receiver.
  if (!s.file && !s.listener) return;
  json::Value line = json::Value::Object({{"t", NowRounded(s)}, {"ev", ev}});
  for (const auto& [key, value] : fields.members())
    line.Set(key, value);
  if (s.listener) s.listener(line);
  if (s.file) {
    std::string text = line.Dump();
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), s.file.get());
    s.unflushed = true;
  }
}

}  // namespace engine
