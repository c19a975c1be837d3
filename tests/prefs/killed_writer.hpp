#pragma once
// A child process opens the settings file and calls writeOne(prefs, i) for i = 0, 1, ...,
// reporting each index whose write returned over a pipe; the parent kills it once
// killAfter have been reported and gives back the last index reported.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"

using WriteOne = std::function<bool(engine::PlayerPrefs&, int)>;

inline void RunKilledWriter(const std::filesystem::path& file, int limit, int killAfter,
                            const WriteOne& writeOne, int& reported) {
  reported = -1;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    engine::log::SetStderr(false);
    auto prefs = engine::PlayerPrefs::Open(file);
    for (int i = 0; i < limit; ++i) {
      if (!writeOne(*prefs, i) || write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
    _exit(0);
  }
  close(fds[1]);
  int count = 0, index = 0;
  while (read(fds[0], &index, sizeof index) == sizeof index) {
    reported = index;
    if (++count == killAfter) kill(child, SIGKILL);
  }
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself";
}
