// The log file: a cap on its size with one rotated copy, across runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

// The number at the end of "line <n>", after the file's time stamp.
int NumberOf(const std::string& line) {
  return std::stoi(line.substr(line.rfind(' ') + 1));
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("tilefall_log_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    engine::log::SetStderr(false);
  }
  void TearDown() override {
    engine::log::CloseFile();
    engine::log::SetStderr(true);
    fs::remove_all(folder);
  }
  // One run: opens the file with the cap, writes lines first..last, closes it.
  void Run(int first, int last) {
    ASSERT_TRUE(engine::log::OpenFile(file(), kCap));
    for (int n = first; n <= last; ++n)
      engine::Log("line ", n);
    engine::log::CloseFile();
  }
  fs::path file() const { return folder / "tilefall.log"; }

  static constexpr size_t kCap = 2000;
  fs::path folder;
};

// Whatever the runs wrote, the newest lines are kept in order across the copy and the
// file, neither passes the cap, and no third file appears.
TEST_F(LogFile, RotatesAtTheCapKeepingOneCopy) {
  const fs::path copy = engine::log::RotatedCopy(file());
  EXPECT_EQ(copy, folder / "tilefall.1.log");
  struct Step {
    int first, last;
    bool rotated;  // a copy exists afterwards
  };
  const Step steps[] = {
      {1, 20, false},   // well under the cap
      {21, 90, true},   // crosses it in the run
      {91, 95, true},   // a later run appends to the file it finds
      {96, 600, true},  // many times the cap in one run
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.last);
    Run(s.first, s.last);
    EXPECT_LE(fs::file_size(file()), kCap);
    EXPECT_EQ(fs::exists(copy), s.rotated);
    std::vector<std::string> lines = fs::exists(copy) ? Lines(copy) : std::vector<std::string>{};
    if (fs::exists(copy)) {
      EXPECT_LE(fs::file_size(copy), kCap);
    }
    for (const std::string& line : Lines(file()))
      lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(NumberOf(lines.back()), s.last);
    for (size_t i = 1; i < lines.size(); ++i) {
      ASSERT_EQ(NumberOf(lines[i]), NumberOf(lines[i - 1]) + 1) << "a line went missing";
    }
    // The two files together hold more than the cap's worth once rotated.
    if (s.rotated) {
      EXPECT_GT(fs::file_size(file()) + fs::file_size(copy), kCap);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
              s.rotated ? 2 : 1);
  }
}

}  // namespace
