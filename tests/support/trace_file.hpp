#pragma once
// Reads a run's trace (JSON Lines) back as events; a line that does not parse is skipped.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/json/value.hpp"

namespace test_support {

inline std::vector<engine::json::Value> ReadTrace(const std::filesystem::path& file) {
  std::vector<engine::json::Value> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (auto v = engine::json::Value::Parse(line)) events.push_back(*v);
  }
  return events;
}

}  // namespace test_support
