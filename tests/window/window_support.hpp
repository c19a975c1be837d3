#pragma once
// Helpers of the window tests: an environment variable set for a while, and log lines
// counted.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "json/log_capture.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Sets or unsets an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Lines that contain `part`.
inline long Logged(const LogCapture& log, const std::string& part) {
  return std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
    return line.find(part) != std::string::npos;
  });
}

// Mesa's software driver keeps allocations from its JIT-compiled code until the process
// ends, in modules leak checking cannot name: it looks away while a GL window lives.
class IgnoreDriverLeaks {
 public:
  explicit IgnoreDriverLeaks(bool ignore) : ignore_(ignore) {
#if defined(__SANITIZE_ADDRESS__)
    if (ignore_) __lsan_disable();
#endif
  }
  ~IgnoreDriverLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    if (ignore_) __lsan_enable();
#endif
  }
  IgnoreDriverLeaks(const IgnoreDriverLeaks&) = delete;
  IgnoreDriverLeaks& operator=(const IgnoreDriverLeaks&) = delete;

 private:
  bool ignore_;
};
