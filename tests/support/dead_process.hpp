#pragma once
// The id of a process that has just ended: a child that exits at once, reaped.
#include <sys/wait.h>
#include <unistd.h>

inline pid_t DeadProcessId() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}
