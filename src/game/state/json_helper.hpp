#pragma once
// A list of plain records as JSON text and back, wrapped in one object whose only
// member is "LevelData": {"LevelData":[{...},{...}]}.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/json/record.hpp"

namespace game {

class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> LevelData;

    static constexpr auto kFields =
        std::make_tuple(engine::json::Field("LevelData", &Wrapper::LevelData));
  };

  template <class T>
  static std::string ToJson(const std::vector<T>& array) {
    Wrapper<T> wrapper;
    wrapper.LevelData = array;
    return engine::json::ToJson(wrapper);
  }

  // The records of the text; none, with a log line, when the text cannot be read.
  template <class T>
  static std::vector<T> FromJson(std::string_view json) {
    Wrapper<T> wrapper;
    engine::json::FromJson(json, wrapper, engine::LogLine);
    return std::move(wrapper.LevelData);
  }
};

}  // namespace game
