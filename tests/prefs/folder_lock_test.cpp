// The hold on a data folder: one holder at a time, across processes, and a holder that
// is killed lets go.
#include "engine/prefs/folder_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "prefs/temp_dir.hpp"

namespace {

using engine::FolderLock;

// A child process that takes the folder and reports whether it did, then waits to die.
pid_t ChildHolding(const std::filesystem::path& folder, bool& took) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    bool elsewhere = false;
    auto lock = FolderLock::Take(folder, elsewhere);
    char held = lock != nullptr;
    if (write(fds[1], &held, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(fds[1]);
  char held = 0;
  took = read(fds[0], &held, 1) == 1 && held;
  close(fds[0]);
  return child;
}

TEST(FolderLock, OneHolderAtATimeAndAKilledOneLetsGo) {
  TempDir dir;
  bool elsewhere = false;
  bool took = false;
  pid_t child = ChildHolding(dir.path(), took);
  ASSERT_GT(child, 0);
  ASSERT_TRUE(took);
  EXPECT_EQ(FolderLock::Take(dir.path(), elsewhere), nullptr);
  EXPECT_TRUE(elsewhere);

  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  auto mine = FolderLock::Take(dir.path(), elsewhere);
  EXPECT_NE(mine, nullptr) << "the killed holder still blocks the folder";
  EXPECT_FALSE(elsewhere);
  EXPECT_EQ(FolderLock::Take(dir.path(), elsewhere), nullptr) << "a second hold in one process";
  EXPECT_TRUE(elsewhere);
  mine.reset();
  EXPECT_NE(FolderLock::Take(dir.path(), elsewhere), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the hold made a file";
}

TEST(FolderLock, AFolderThatIsNotThereIsNotHeldByAnyone) {
  TempDir dir;
  bool elsewhere = true;
  EXPECT_EQ(FolderLock::Take(dir.path() / "missing", elsewhere), nullptr);
  EXPECT_FALSE(elsewhere);
}

}  // namespace
