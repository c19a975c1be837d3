/*
 * Reads the key and value table of an SQLite settings file and judges whether the writes reported
 * in a trace survived in it. PrefWrites turns the trace into an ordered list, ReadPrefsFile turns
 * the file into a map plus the integrity answer, and CheckDurability replays starts of the lists
 * with Apply to compare the resulting states with that map. Order matters throughout, because a
 * later write replaces an earlier one of the same key.
 */
#include "tools/prefs_file.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace check {

using engine::json::Value;

namespace {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// On bad SQL or a missing table the result is empty, and the caller reads the reason from
// sqlite3_errmsg.
Stmt Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Stmt(raw);
}

Value Column(sqlite3_stmt* s, int i) {
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
      return Value(static_cast<long long>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
      return Value(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
      // The explicit length keeps text that contains a zero byte whole.
      return Value(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                               sqlite3_column_bytes(s, i)));
    // NULL and blobs both end up as the default Value.
    default:
      return Value();
  }
}

// SQLite answers with the single row "ok" or with a row per problem, which are joined by "; ". If
// stepping ends in an error, its message is returned instead, so callers only compare with "ok".
std::string Integrity(sqlite3* db) {
  Stmt check = Prepare(db, "PRAGMA integrity_check");
  if (!check) return sqlite3_errmsg(db);
  std::string out;
  int rc;
  while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
    if (!out.empty()) out += "; ";
    out += reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  }
  return rc == SQLITE_DONE ? out : sqlite3_errmsg(db);
}

// The state after the first count writes; count must not exceed the list's length.
Stored Apply(const std::vector<Write>& writes, size_t count) {
  Stored state;
  for (size_t i = 0; i < count; ++i)
    state[writes[i].key] = writes[i].value;
  return state;
}

bool SameState(const Stored& a, const Stored& b) {
  // The maps are sorted by key, so equal states line up pair by pair. The size test comes first
  // because std::equal would otherwise run past the end of a shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) {
           return x.first == y.first && SameValue(x.second, y.second);
         });
}

// Where the reported writes stop agreeing with the reference's, if they do.
std::optional<size_t> Departure(const std::vector<Write>& reported,
                                const std::vector<Write>& reference) {
  for (size_t i = 0; i < reported.size(); ++i) {
    // A reference that goes on longer is no departure, but a reported write beyond its end is one.
    if (i >= reference.size() || reported[i].key != reference[i].key ||
        !SameValue(reported[i].value, reference[i].value)) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace

bool SameValue(const Value& a, const Value& b) {
  // Two integers are compared exactly; as doubles, neighbours above 2^53 could look equal.
  if (a.kind() == Value::Kind::Int && b.kind() == Value::Kind::Int) return a.AsInt() == b.AsInt();
  if (a.IsNumber() && b.IsNumber()) {
    // The tolerance is 1e-6 up to a magnitude of 1 and grows with a beyond that: around 1000 it is
    // 0.001.
    double x = a.AsFloat(), y = b.AsFloat();
    // A float stored as a double and written back in its shortest decimal form.
    return std::abs(x - y) <= 1e-6 * std::max(1.0, std::abs(x));
  }
  return a == b;
}

std::optional<PrefsFile> ReadPrefsFile(const std::filesystem::path& file, std::string& error) {
  sqlite3* raw = nullptr;
  // Without SQLITE_OPEN_CREATE a missing file is an error and no empty database is made in its
  // place.
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  // Takes the handle before rc is checked, because SQLite usually hands one out even when opening
  // fails. Being declared before rows, it is closed after that statement is finalized.
  Db db(raw);
  if (rc != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
    return std::nullopt;
  }
  PrefsFile out;
  out.integrity = Integrity(db.get());
  Stmt rows = Prepare(db.get(), "SELECT key, value FROM prefs");
  if (!rows) {
    // The file opened but its table cannot be read: the result has a value and error is set as
    // well, so callers have to look at both.
    error = sqlite3_errmsg(db.get());
    return out;
  }
  while (sqlite3_step(rows.get()) == SQLITE_ROW) {
    out.values[reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0))] =
        Column(rows.get(), 1);
  }
  return out;
}

std::vector<Write> PrefWrites(const Trace& trace) {
  std::vector<Write> out;
  for (const Event& e : trace.events) {
    if (e.ev != "pref") continue;
    const Value* key = e.fields.Find("key");
    const Value* value = e.fields.Find("value");
    if (key && value) out.push_back({key->AsString(), *value});
  }
  return out;
}

Durability CheckDurability(const std::vector<Write>& reported, const Stored& file,
                           const std::vector<Write>* reference) {
  Durability d;
  d.writes = static_cast<int>(reported.size());
  const size_t k = reported.size();
  if (reference) {
    std::optional<size_t> departs = Departure(reported, *reference);
    d.followsReference = !departs;
    if (departs) {
      d.departure = "reported write " + std::to_string(*departs + 1) + " (" +
                    reported[*departs].key + ") is not the reference run's";
    }
  }
  if (d.followsReference) {
    // Following the reference means it has at least k writes. With 2 reported of 4, the states
    // after 2, 3 and 4 writes are tried, and an exact match ends the check without findings.
    for (size_t n = k; n <= reference->size(); ++n) {
      if (SameState(Apply(*reference, n), file)) return d;
    }
  }
  for (const auto& [key, value] : Apply(reported, k)) {
    // If Level was reported as 3 and the reference later writes 4 and 5, any of the three counts
    // as kept.
    std::vector<Value> allowed{value};
    if (d.followsReference) {
      for (size_t i = k; i < reference->size(); ++i) {
        if ((*reference)[i].key == key) allowed.push_back((*reference)[i].value);
      }
    }
    auto stored = file.find(key);
    bool kept = stored != file.end() &&
                std::any_of(allowed.begin(), allowed.end(),
                            [&](const Value& v) { return SameValue(v, stored->second); });
    if (kept) continue;
    ++d.lost;
    d.findings.push_back("\"" + key + "\" was reported as " + value.Dump() + " but the file " +
                         (stored == file.end() ? "lacks it" : "holds " + stored->second.Dump()));
  }
  // Keys can pass one by one and still not fit together. After A=1, B=1 the reference writes A=2,
  // B=2; a file with A=1, B=2 matches no point of that sequence.
  if (d.lost == 0 && d.followsReference) {
    d.findings.push_back("the file matches no state the reference run passes through");
  }
  return d;
}

}  // namespace check
