#pragma once
// Owners for SQLite handles, usable without including sqlite3.h, and the mark our
// files carry.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

// Whether SQLite calls the file damaged (not a database, or corrupt): only that moves a
// file aside; no permission, no room or another process holding it does not.
bool IsDamaged(int rc);

// The application id in the header of each kind of file we write ("TFPR", "TFEV").
inline constexpr int32_t kPrefsFileId = 0x54465052;
inline constexpr int32_t kEventLogFileId = 0x54465645;

// Whether the open file is ours: marked with fileId, or unmarked and holding no table but
// ownTable (a new file, or one from before the mark), which is then marked. Returns 0
// (SQLITE_OK) when it is ours, else SQLITE_PERM with the reason in error; the file is
// not written then. A mark that cannot be written yet (the file is busy) is left for a
// later open.
int ClaimFile(sqlite3* db, int32_t fileId, std::string_view ownTable, std::string& error);

}  // namespace engine::sqlite
