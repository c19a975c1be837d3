#pragma once
// A folder in which files cannot be made, for the life of the object: mode 0555, and
// where the tests run as root (who may write anywhere) the process acts as the user
// "nobody" meanwhile. Whatever else the code under test writes must then be in a folder
// everybody may write to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

class ReadOnlyFolder {
 public:
  static constexpr uid_t kNobody = 65534;

  explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    chmod(folder_.c_str(), 0555);
    if (geteuid() == 0) actingAsNobody_ = seteuid(kNobody) == 0;
  }
  ~ReadOnlyFolder() {
    if (actingAsNobody_) {
      EXPECT_EQ(seteuid(0), 0);
    }
    chmod(folder_.c_str(), 0755);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // A folder the code under test may write to while this lives.
  static void OpenToEveryone(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    chmod(folder.c_str(), 0777);
  }

 private:
  std::filesystem::path folder_;
  bool actingAsNobody_ = false;
};
