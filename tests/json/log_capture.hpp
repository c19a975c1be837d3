#pragma once
// Collects diagnostic log lines through the trace listener for the life of the object.
// Shared by the json, prefs and state tests.
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"

class LogCapture {
 public:
  LogCapture() {
    engine::log::SetStderr(false);
    engine::Trace::SetListener([this](const engine::json::Value& line) {
      if (line.Find("ev")->AsString() == "log") lines.push_back(line.Find("line")->AsString());
    });
  }
  ~LogCapture() {
    engine::Trace::SetListener(nullptr);
    engine::log::SetStderr(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;
};
