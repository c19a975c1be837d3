#pragma once
// A small JSON value with ordered object members, so text keeps members in the
// order they were set. Game code uses this type and never the parser behind it.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::json {

// A double truncated toward zero, when the result lies within int64's range.
std::optional<int64_t> TruncateToInt64(double d);

class Value {
 public:
  // Arrays and objects nested deeper than this are refused by Parse: converting and
  // freeing such a value would take the stack down.
  static constexpr int kMaxDepth = 100;

  enum class Kind { Null, Bool, Int, Float, String, Array, Object };
  using Member = std::pair<std::string, Value>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  Value(int i) : data_(static_cast<int64_t>(i)) {}
  Value(unsigned i) : data_(static_cast<int64_t>(i)) {}
  Value(long i) : data_(static_cast<int64_t>(i)) {}
  Value(long long i) : data_(static_cast<int64_t>(i)) {}
  Value(unsigned long i) : data_(static_cast<int64_t>(i)) {}
  // A float keeps its shortest decimal form: 0.1f is written as 0.1, not 0.100000001.
  Value(float f);
  Value(double d) : data_(d) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  template <class T>
  Value(const std::vector<T>& items) : data_(std::vector<Value>{}) {
    for (const T& item : items)
      Push(Value(item));
  }

  static Value Array() { return Value(std::vector<Value>{}); }
  static Value Object() { return Value(std::vector<Member>{}); }
  static Value Object(std::initializer_list<Member> members);

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool IsNull() const { return kind() == Kind::Null; }
  bool IsNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }
  bool IsString() const { return kind() == Kind::String; }
  bool IsArray() const { return kind() == Kind::Array; }
  bool IsObject() const { return kind() == Kind::Object; }

  // Object members. Set replaces an existing member in place, or appends.
  Value& Set(std::string key, Value value);
  const Value* Find(std::string_view key) const;
  const std::vector<Member>& members() const;

  // Array items.
  Value& Push(Value value);
  const std::vector<Value>& items() const;
  size_t size() const;

  // Readers return the fallback when the value has another kind; AsInt also for a
  // number outside int64's range.
  bool AsBool(bool fallback = false) const;
  int64_t AsInt(int64_t fallback = 0) const;
  double AsFloat(double fallback = 0) const;
  std::string AsString(std::string fallback = {}) const;

  // Compact text: no spaces, members in order.
  std::string Dump() const;
  // Parses text; on failure (not JSON, or nested deeper than kMaxDepth) returns nothing
  // and, if asked, a one-line reason. Whole numbers above int64's range read as Float.
  static std::optional<Value> Parse(std::string_view text, std::string* error = nullptr);

  bool operator==(const Value& other) const = default;

 private:
  explicit Value(std::vector<Value> items) : data_(std::move(items)) {}
  explicit Value(std::vector<Member> members) : data_(std::move(members)) {}

  std::variant<std::monostate, bool, int64_t, double, std::string, std::vector<Value>,
               std::vector<Member>>
      data_;
};

}  // namespace engine::json
