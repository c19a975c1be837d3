#pragma once
// An exclusive hold on a data folder for the life of one run, so a second run on the
// same folder knows it is not alone. The kernel lets go when the process ends, however
// it ends: a killed run never blocks the next one.
#include <filesystem>
#include <memory>

namespace engine {

class FolderLock {
 public:
  // The hold, or null: with heldElsewhere set when another process holds the folder,
  // without when the folder cannot be opened (its files will say why). Creates nothing
  // in the folder.
  static std::unique_ptr<FolderLock> Take(const std::filesystem::path& folder, bool& heldElsewhere);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
