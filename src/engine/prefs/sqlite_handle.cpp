/*
 * Closes and finalizes SQLite handles for their smart pointers, and steps one statement through
 * its rows, handing back a result code and, on failure, a readable text.
 */
#include "engine/prefs/sqlite_handle.hpp"

#include <sqlite3.h>

#include <string>

namespace engine::sqlite {

void CloseDb::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void FinalizeStmt::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

std::string ErrorText(sqlite3* db, int rc) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

int Exec(sqlite3* db, const char* sql, std::string* firstColumn, std::string& error) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  // Taken over before rc is looked at, so each return finalizes it; a failed prepare leaves null
  // here and skips the loop.
  sqlite::Stmt stmt(raw);
  bool first = true;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW && first && firstColumn) {
      const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
      *firstColumn = text ? reinterpret_cast<const char*>(text) : "";
    }
    if (rc == SQLITE_ROW) first = false;
  }
  if (rc == SQLITE_DONE) return SQLITE_OK;
  error = std::string(sql) + ": " + ErrorText(db, rc);
  return rc;
}

}  // namespace engine::sqlite
