#pragma once
// The wall time of each engine frame (RunFrame: with no drawing in a headless run), written
// one per line in microseconds (--frame-times). Benchmarks compare builds with it; it never
// reaches the game.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

namespace app {

class FrameTimes {
 public:
  // Null, with a message on stderr, when the file cannot be written.
  static std::unique_ptr<FrameTimes> Open(const std::filesystem::path& file);
  void Begin() { start_ = Clock::now(); }
  // The frame since Begin; lines reach the file in batches and when the writer closes.
  void End();

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kFlushEvery = 60;
  std::ofstream out_;
  Clock::time_point start_;
  int unflushed_ = 0;
};

}  // namespace app
