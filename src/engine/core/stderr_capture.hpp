#pragma once
// Catches what a library prints straight to the process's stderr (sound drivers do) while
// one of these lives, so the caller can put it in the log file instead. Main thread only.
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Gives stderr back and returns the non-empty lines printed since the capture began.
  // Without a place to hold them (no temporary file) nothing was caught.
  std::vector<std::string> Finish();

 private:
  std::FILE* held_ = nullptr;
  int saved_ = -1;
};

}  // namespace engine
