#pragma once
// Another process holding an SQLite file: it opens the file on a connection of its own,
// runs `sql` (say "BEGIN IMMEDIATE", a write transaction) and keeps what it took until
// Release() or the end of this object; then it ends without committing. Make one before
// the code under test starts threads: the child is forked.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

class OtherProcessHolds {
 public:
  OtherProcessHolds(const std::filesystem::path& file, const char* sql) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]);
      close(release[1]);
      sqlite3* db = nullptr;
      char held = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                  sqlite3_busy_timeout(db, 2000) == SQLITE_OK &&
                  sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
      if (write(ready[1], &held, 1) != 1) _exit(1);
      char ignored;
      while (read(release[0], &ignored, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char held = 0;
    held_ = child_ > 0 && read(ready[0], &held, 1) == 1 && held;
    close(ready[0]);
  }
  ~OtherProcessHolds() { Release(); }
  OtherProcessHolds(const OtherProcessHolds&) = delete;
  OtherProcessHolds& operator=(const OtherProcessHolds&) = delete;

  // Whether the other process took what `sql` asks for.
  bool held() const { return held_; }
  void Release() {
    if (child_ <= 0) return;
    close(release_);
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
  }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool held_ = false;
};
