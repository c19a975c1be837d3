/*
 * Opens the folder itself and tries a non-blocking exclusive flock on its descriptor; the
 * FolderLock then owns that descriptor, and closing it in the destructor gives the lock up.
 */
#include "engine/prefs/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

std::unique_ptr<FolderLock> FolderLock::Take(const std::filesystem::path& folder,
                                             bool& heldElsewhere) {
  heldElsewhere = false;
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, which may overwrite it.
    heldElsewhere = errno == EWOULDBLOCK;
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
  close(fd_);
}

}  // namespace engine
