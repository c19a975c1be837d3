#pragma once
// Owners for SQLite handles, usable without including sqlite3.h.
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

struct CloseDb {
  void operator()(sqlite3* db) const;
};

struct FinalizeStmt {
  void operator()(sqlite3_stmt* stmt) const;
};

using Db = std::unique_ptr<sqlite3, CloseDb>;
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

}  // namespace engine::sqlite
