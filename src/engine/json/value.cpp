/*
 * Converts JSON values to and from text, with nlohmann's ordered JSON as the go-between. Parse
 * checks nesting on the raw text, lets the library build its tree, then copies that tree into
 * Values; Dump copies the other way and serializes the result. The remaining methods work on one
 * variant: Set and Push replace content of another kind, while readers leave it alone and give an
 * empty list or the fallback.
 */
#include "engine/json/value.hpp"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine::json {
namespace {

using Ordered = nlohmann::ordered_json;

Ordered ToNlohmann(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null:
      return nullptr;
    case Value::Kind::Bool:
      return v.AsBool();
    case Value::Kind::Int:
      return v.AsInt();
    case Value::Kind::Float:
      return v.AsFloat();
    case Value::Kind::String:
      return v.AsString();
    case Value::Kind::Array: {
      Ordered out = Ordered::array();
      for (const Value& item : v.items())
        out.push_back(ToNlohmann(item));
      return out;
    }
    case Value::Kind::Object: {
      Ordered out = Ordered::object();
      for (const auto& [key, item] : v.members())
        out[key] = ToNlohmann(item);
      return out;
    }
  }
  return nullptr;
}

// Above int64's range a whole number keeps its size as a double, so range checks see it.
Value FromUnsigned(uint64_t u) {
  // 2^63 - 1 stays an Int; 2^63 becomes the double 9223372036854775808.0, for which AsInt returns
  // its fallback.
  constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  return u <= kMax ? Value(static_cast<int64_t>(u)) : Value(static_cast<double>(u));
}

// Whether no array or object in text opens deeper than limit; brackets inside strings
// do not count. Checked before parsing, so no deeper value is ever built.
bool WithinDepth(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Steps over the escaped character, so the quote in \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With limit 2, "[[1]]" passes and "[[[1]]]" stops at its third bracket.
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

Value FromNlohmann(const Ordered& j) {
  switch (j.type()) {
    case Ordered::value_t::boolean:
      return Value(j.get<bool>());
    case Ordered::value_t::number_integer:
      return Value(j.get<int64_t>());
    // The parser stores whole numbers without a minus sign as unsigned, so a plain 5 arrives here
    // and still ends up an Int.
    case Ordered::value_t::number_unsigned:
      return FromUnsigned(j.get<uint64_t>());
    case Ordered::value_t::number_float:
      return Value(j.get<double>());
    case Ordered::value_t::string:
      return Value(j.get<std::string>());
    case Ordered::value_t::array: {
      Value out = Value::Array();
      for (const auto& item : j)
        out.Push(FromNlohmann(item));
      return out;
    }
    case Ordered::value_t::object: {
      Value out = Value::Object();
      for (const auto& [key, item] : j.items())
        out.Set(key, FromNlohmann(item));
      return out;
    }
    default:
      return Value();
  }
}

const std::vector<Value>& EmptyItems() {
  // Static, so the reference handed out stays valid after the call.
  static const std::vector<Value> empty;
  return empty;
}

const std::vector<Value::Member>& EmptyMembers() {
  static const std::vector<Value::Member> empty;
  return empty;
}

}  // namespace

std::optional<int64_t> TruncateToInt64(double d) {
  // -2^63 and 2^63 are exact doubles; NaN fails both tests.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(d >= -kLimit && d < kLimit)) return std::nullopt;
  // The range test must come first: casting a double that does not fit is undefined behavior. -2.9
  // gives -2.
  return static_cast<int64_t>(d);
}

Value::Value(float f) {
  char buffer[32];
  // to_chars writes no terminator and strtod needs one; a float's shortest form is far below 32
  // characters, which leaves room for it.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), f);
  *result.ptr = '\0';
  data_ = std::strtod(buffer, nullptr);
}

Value Value::Object(std::initializer_list<Member> members) {
  Value out = Object();
  for (const Member& m : members)
    out.Set(m.first, m.second);
  return out;
}

Value& Value::Set(std::string key, Value value) {
  if (!IsObject()) data_ = std::vector<Member>{};
  auto& members = std::get<std::vector<Member>>(data_);
  // The linear search keeps keys unique and in order, at a cost that grows with the member count.
  for (Member& m : members) {
    if (m.first == key) {
      m.second = std::move(value);
      return *this;
    }
  }
  members.emplace_back(std::move(key), std::move(value));
  return *this;
}

// The pointer leads into the member list, so a later Set that appends may invalidate it. A member
// holding Null is still found; nullptr means the key is absent.
const Value* Value::Find(std::string_view key) const {
  for (const Member& m : members()) {
    if (m.first == key) return &m.second;
  }
  return nullptr;
}

const std::vector<Value::Member>& Value::members() const {
  if (auto* m = std::get_if<std::vector<Member>>(&data_)) return *m;
  return EmptyMembers();
}

Value& Value::Push(Value value) {
  if (!IsArray()) data_ = std::vector<Value>{};
  std::get<std::vector<Value>>(data_).push_back(std::move(value));
  return *this;
}

const std::vector<Value>& Value::items() const {
  if (auto* a = std::get_if<std::vector<Value>>(&data_)) return *a;
  return EmptyItems();
}

size_t Value::size() const {
  // Strings, numbers and Null have no members, so they count 0.
  return IsArray() ? items().size() : members().size();
}

bool Value::AsBool(bool fallback) const {
  if (auto* b = std::get_if<bool>(&data_)) return *b;
  return fallback;
}

int64_t Value::AsInt(int64_t fallback) const {
  if (auto* i = std::get_if<int64_t>(&data_)) return *i;
  // A Float of 2.9 reads as 2, and 1e19 gives the fallback.
  if (auto* d = std::get_if<double>(&data_)) return TruncateToInt64(*d).value_or(fallback);
  return fallback;
}

double Value::AsFloat(double fallback) const {
  if (auto* d = std::get_if<double>(&data_)) return *d;
  // Above 2^53 this may round: 9007199254740993 reads as 9007199254740992.
  if (auto* i = std::get_if<int64_t>(&data_)) return static_cast<double>(*i);
  return fallback;
}

std::string Value::AsString(std::string fallback) const {
  if (auto* s = std::get_if<std::string>(&data_)) return *s;
  return fallback;
}

std::string Value::Dump() const {
  // Indent -1 keeps the text on one line. The replace handler substitutes invalid UTF-8, where the
  // default handler would throw.
  return ToNlohmann(*this).dump(-1, ' ', false, Ordered::error_handler_t::replace);
}

std::optional<Value> Value::Parse(std::string_view text, std::string* error) {
  if (!WithinDepth(text, kMaxDepth)) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  Ordered parsed = Ordered::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) {
    if (error) *error = "not valid JSON";
    return std::nullopt;
  }
  return FromNlohmann(parsed);
}

}  // namespace engine::json
