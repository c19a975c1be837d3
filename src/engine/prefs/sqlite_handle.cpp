/*
 * Wraps the SQLite C calls: the deleters let unique_ptr own connections and statements, Exec runs
 * one statement and turns its outcome into a code and a message, and ClaimFile builds on Exec to
 * decide whether a database may be used before its caller writes to it.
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
  sqlite::Stmt stmt(raw);
  bool first = true;
  // A failed prepare skips the loop. Later rows are stepped through but not kept, so the statement
  // always runs to its end or to an error.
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

bool IsDamaged(int rc) {
  return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}

int ClaimFile(sqlite3* db, int32_t fileId, std::string_view ownTable, std::string& error) {
  std::string mark;
  int rc = Exec(db, "PRAGMA application_id", &mark, error);
  if (rc != SQLITE_OK) return rc;
  if (mark == std::to_string(fileId)) return SQLITE_OK;
  // SQLite reports 0 for a database whose application id was never set; other values belong to
  // someone else.
  if (mark != "0") {
    error = "another program's file (application id " + mark + ")";
    return SQLITE_PERM;
  }
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')", -1,
                          &raw, nullptr);
  Stmt tables(raw);
  std::string foreign;
  if (rc != SQLITE_OK) error = "listing its tables: " + ErrorText(db, rc);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    if ((rc = sqlite3_step(raw)) != SQLITE_ROW) break;
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    // Collects names other than ownTable: with ownTable "prefs", a file holding prefs and notes is
    // refused and the message names notes.
    if (name && ownTable != name) foreign += (foreign.empty() ? "" : ", ") + std::string(name);
  }
  // The loop must have ended in SQLITE_DONE; after a failed listing an empty foreign would prove
  // nothing.
  if (rc != SQLITE_DONE) {
    if (error.empty()) error = "listing its tables: " + ErrorText(db, rc);
    return rc;
  }
  if (!foreign.empty()) {
    error = "another program's file (it holds " + foreign + ")";
    return SQLITE_PERM;
  }
  std::string ignored;
  Exec(db, ("PRAGMA application_id=" + std::to_string(fileId)).c_str(), nullptr, ignored);
  return SQLITE_OK;
}

}  // namespace engine::sqlite
