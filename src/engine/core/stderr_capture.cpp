/*
 * Redirects the stderr descriptor to a temporary file, then restores it and reads the file back as
 * lines.
 */
#include "engine/core/stderr_capture.hpp"

#include <unistd.h>

namespace engine {

StderrCapture::StderrCapture() {
  // Sends out text buffered earlier, which would otherwise land in the capture.
  std::fflush(stderr);
  held_ = std::tmpfile();
  if (!held_) return;
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(fileno(held_), STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    std::fclose(held_);
    held_ = nullptr;
  }
}

StderrCapture::~StderrCapture() {
  Finish();
}

std::vector<std::string> StderrCapture::Finish() {
  std::vector<std::string> lines;
  // Also makes a second call harmless, such as the destructor's after an explicit Finish.
  if (!held_) return lines;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::rewind(held_);
  std::string line;
  for (int c = std::fgetc(held_);; c = std::fgetc(held_)) {
    if (c == EOF || c == '\n') {
      // Reached at EOF too, so a last line without a newline is kept.
      if (!line.empty()) lines.push_back(line);
      line.clear();
      if (c == EOF) break;
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  std::fclose(held_);
  held_ = nullptr;
  return lines;
}

}  // namespace engine
