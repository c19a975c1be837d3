#include "engine/prefs/sqlite_handle.hpp"

#include <sqlite3.h>

namespace engine::sqlite {

void CloseDb::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void FinalizeStmt::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

}  // namespace engine::sqlite
