#pragma once
// Plain records <-> JSON. A record lists its fields once, in declaration order:
//
//   struct Spawn {
//     int id = 0;
//     std::vector<float> weights;
//     static constexpr auto kFields =
//         std::make_tuple(engine::json::Field("id", &Spawn::id),
//                         engine::json::Field("weights", &Spawn::weights));
//   };
//
// Supported field types: bool, integers, float, double, std::string, enums (written
// as their number), records, and std::vector of any of these. Reading keeps the
// record's value for a member that is missing or has the wrong kind, and ignores
// members the record does not know. FromJson hands its one-line complaints to the
// caller's report (the game passes engine::LogLine), so this module logs nothing itself.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/json/value.hpp"

namespace engine::json {

template <class Record, class Member>
struct Field {
  constexpr Field(const char* fieldName, Member Record::*fieldMember)
      : name(fieldName), member(fieldMember) {}
  const char* name;
  Member Record::*member;
};

template <class T>
concept Record = requires {
  std::tuple_size<std::remove_cvref_t<decltype(T::kFields)>>::value;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Paths of members whose kind did not fit, e.g. "LevelData[2].platform".
using Mismatches = std::vector<std::string>;

template <class T>
Value ToValue(const T& value);

template <class T>
bool ReadValue(const Value& value, T& out, const std::string& path, Mismatches& mismatches);

namespace detail {

template <class Int>
bool ReadInteger(const Value& value, Int& out) {
  int64_t number = 0;
  if (value.kind() == Value::Kind::Int) {
    number = value.AsInt();
  } else if (value.kind() == Value::Kind::Float) {
    double d = value.AsFloat();
    std::optional<int64_t> truncated = TruncateToInt64(d);
    if (!truncated || d != static_cast<double>(*truncated)) return false;
    number = *truncated;
  } else {
    return false;
  }
  bool inRange = std::is_signed_v<Int>
                     ? number >= static_cast<int64_t>(std::numeric_limits<Int>::min()) &&
                           number <= static_cast<int64_t>(std::numeric_limits<Int>::max())
                     : number >= 0 && static_cast<uint64_t>(number) <=
                                          static_cast<uint64_t>(std::numeric_limits<Int>::max());
  if (!inRange) return false;
  out = static_cast<Int>(number);
  return true;
}

template <class T>
Value RecordToValue(const T& record) {
  Value out = Value::Object();
  std::apply(
      [&](const auto&... field) { (out.Set(field.name, ToValue(record.*field.member)), ...); },
      T::kFields);
  return out;
}

template <class T>
void ReadRecord(const Value& object, T& record, const std::string& path, Mismatches& mismatches) {
  auto readField = [&](const auto& field) {
    const Value* member = object.Find(field.name);
    if (!member) return;
    std::string memberPath = path.empty() ? field.name : path + "." + field.name;
    ReadValue(*member, record.*field.member, memberPath, mismatches);
  };
  std::apply([&](const auto&... field) { (readField(field), ...); }, T::kFields);
}

}  // namespace detail

template <class T>
Value ToValue(const T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                std::is_same_v<T, std::string>) {
    return Value(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Value(static_cast<int64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    static_assert(sizeof(T) < 8 || std::is_signed_v<T>, "unsigned 64-bit fields do not fit");
    return Value(static_cast<int64_t>(value));
  } else if constexpr (IsVector<T>::value) {
    Value out = Value::Array();
    for (const auto& item : value)
      out.Push(ToValue(item));
    return out;
  } else {
    static_assert(Record<T>, "a record needs a static kFields tuple of engine::json::Field");
    return detail::RecordToValue(value);
  }
}

// Reads value into out; on a wrong kind keeps out, notes the path and returns false.
template <class T>
bool ReadValue(const Value& value, T& out, const std::string& path, Mismatches& mismatches) {
  bool fits = true;
  if constexpr (std::is_same_v<T, bool>) {
    fits = value.kind() == Value::Kind::Bool;
    if (fits) out = value.AsBool();
  } else if constexpr (std::is_floating_point_v<T>) {
    fits = value.IsNumber();
    if (fits) out = static_cast<T>(value.AsFloat());
  } else if constexpr (std::is_same_v<T, std::string>) {
    fits = value.IsString();
    if (fits) out = value.AsString();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> number{};
    fits = detail::ReadInteger(value, number);
    if (fits) out = static_cast<T>(number);
  } else if constexpr (std::is_integral_v<T>) {
    fits = detail::ReadInteger(value, out);
  } else if constexpr (IsVector<T>::value) {
    fits = value.IsArray();
    if (fits) {
      T items;
      items.reserve(value.size());
      for (size_t i = 0; i < value.size(); ++i) {
        typename T::value_type item{};
        ReadValue(value.items()[i], item, path + "[" + std::to_string(i) + "]", mismatches);
        items.push_back(std::move(item));
      }
      out = std::move(items);
    }
  } else {
    static_assert(Record<T>, "a record needs a static kFields tuple of engine::json::Field");
    fits = value.IsObject();
    if (fits) detail::ReadRecord(value, out, path, mismatches);
  }
  if (!fits) mismatches.push_back(path.empty() ? "(top)" : path);
  return fits;
}

// False when value is not an object; members of the wrong kind keep their values.
template <Record T>
bool FromValue(const Value& value, T& out) {
  Mismatches ignored;
  return ReadValue(value, out, "", ignored);
}

// Compact text, members in declaration order.
template <Record T>
std::string ToJson(const T& record) {
  return ToValue(record).Dump();
}

// False, with one line to report, when text is not JSON or not an object; out is then
// untouched. Members of the wrong kind keep their values and get one line to report.
template <Record T, class Report>
requires std::invocable<Report&, const std::string&>
bool FromJson(std::string_view text, T& out, Report&& report) {
  std::string error;
  std::optional<Value> parsed = Value::Parse(text, &error);
  if (!parsed || !parsed->IsObject()) {
    report("json: cannot read record from " + std::to_string(text.size()) +
           " characters of text: " + (parsed ? "not an object" : error));
    return false;
  }
  Mismatches mismatches;
  ReadValue(*parsed, out, "", mismatches);
  if (!mismatches.empty()) {
    constexpr size_t kShown = 5;
    std::string list;
    for (size_t i = 0; i < mismatches.size() && i < kShown; ++i) {
      list += (i ? ", " : "") + mismatches[i];
    }
    if (mismatches.size() > kShown) list += ", ...";
    report("json: kept defaults for " + std::to_string(mismatches.size()) +
           " member(s) of the wrong kind: " + list);
  }
  return true;
}

}  // namespace engine::json
