#include "app/frame_times.hpp"

#include <iostream>

namespace app {

std::unique_ptr<FrameTimes> FrameTimes::Open(const std::filesystem::path& file) {
  auto times = std::make_unique<FrameTimes>();
  times->out_.open(file, std::ios::trunc);
  if (!times->out_) {
    std::cerr << "cannot write the frame times file " << file << "\n";
    return nullptr;
  }
  return times;
}

void FrameTimes::End() {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_);
  out_ << us.count() << '\n';
  if (++unflushed_ >= kFlushEvery) {
    out_.flush();
    unflushed_ = 0;
  }
}

}  // namespace app
