#pragma once
// Owners for SQLite handles, usable without including sqlite3.h.
#include <memory>
#include <string>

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

// The connection's last error message, or the text of rc when there is no connection.
std::string ErrorText(sqlite3* db, int rc);
// Runs one statement to its end; firstColumn receives the first row's first column.
// Returns 0 (SQLITE_OK), or the SQLite result code with "sql: message" in error.
int Exec(sqlite3* db, const char* sql, std::string* firstColumn, std::string& error);

}  // namespace engine::sqlite
