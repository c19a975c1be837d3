// Level and opponent lists that parse as JSON but do not fit the game: each fault gets
// a line naming it, and the list is either refused or mended as the line says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/shared/level_catalog.hpp"
#include "json/log_capture.hpp"

namespace {

using game::LevelCatalog;

// True when at least one captured line contains the part; the rest of the wording is free to
// change.
bool Says(const LogCapture& log, const std::string& part) {
  for (const std::string& line : log.lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(LevelListChecks, ListsThatDoNotFitAreRefusedWithTheFaultNamed) {
  struct Case {
    const char* text;
    const char* said;
  };
  // The first two weight pairs still add up to 100, so a check of the sum alone would let them
  // through; the negative entry has to be caught by itself. Each case breaks one thing in an
  // otherwise fitting one-level list.
  const Case cases[] = {
      {R"({"LevelData":[{"isLastLevel":true,"typeMapPercent":[150,-50],"amountEnemy":2}]})",
       "grid weight -50"},
      {R"({"LevelData":[{"isLastLevel":true,"typeMapPercent":[-10,110],"amountEnemy":2}]})",
       "grid weight -10"},
      {R"({"LevelData":[{"isLastLevel":true,"typeMapPercent":[100],"amountEnemy":2}]})",
       "grid weights"},
      {R"({"LevelData":[{"isLastLevel":true,"typeMapPercent":[100,0],"amountEnemy":0}]})",
       "no opponents"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a line logged for an earlier one cannot satisfy this check.
    LogCapture log;
    std::vector<game::LevelData> levels;
    EXPECT_FALSE(LevelCatalog::ParseLevels(c.text, levels)) << c.text;
    EXPECT_TRUE(Says(log, c.said)) << c.text;
  }
}

TEST(OpponentListChecks, EntriesOutsideTheirRangesAreRefusedOrMendedWithALine) {
  struct Case {
    const char* entry;
    bool accepted;
    int levelCheck;  // as read, when accepted
    const char* said;
  };
  // 3000000000 is whole but beyond a 32-bit int's 2147483647, and 1e300 is further still; both get
  // the same line as 2.5 and as an id of 0. A levelCheck of -3 or 0 is mended to 1 and the entry
  // kept, yet the line is still logged.
  const Case cases[] = {
      {R"({"typeEnemy":"Common","id":3000000000,"levelCheck":1})", false, 0, "not a whole number"},
      {R"({"typeEnemy":"Common","id":1e300,"levelCheck":1})", false, 0, "not a whole number"},
      {R"({"typeEnemy":"Common","id":2.5,"levelCheck":1})", false, 0, "not a whole number"},
      {R"({"typeEnemy":"Common","id":0,"levelCheck":1})", false, 0, "not a whole number"},
      {R"({"typeEnemy":"Common","id":2,"levelCheck":1e300})", false, 0, "not a whole number"},
      {R"({"typeEnemy":"Common","id":2,"levelCheck":-3})", true, 1, "\"levelCheck\" -3"},
      {R"({"typeEnemy":"Common","id":2,"levelCheck":0})", true, 1, "\"levelCheck\" 0"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    std::vector<game::OpponentEntry> entries;
    std::string text = std::string(R"({"ListEnemy":[)") + c.entry + "]}";
    EXPECT_EQ(LevelCatalog::ParseOpponents(text, entries), c.accepted) << c.entry;
    if (c.accepted && entries.size() == 1) {
      EXPECT_EQ(entries[0].levelCheck, c.levelCheck) << c.entry;
    }
    EXPECT_TRUE(Says(log, c.said)) << c.entry;
  }
}

TEST(LevelListChecks, AFileTooLargeToBeALevelListIsNotReadAtAll) {
  auto file = std::filesystem::temp_directory_path() /
              ("tilefall_oversized_levels-" + std::to_string(getpid()) + ".json");
  {
    // The inner scope closes the stream, so the whole text is on disk before LoadLevels opens it.
    std::ofstream out(file);
    out << R"({"LevelData":[)";
    // About 90 bytes an entry makes roughly 1.8 MB of well-formed JSON; the entry written after
    // the loop has no trailing comma, so the syntax is not what gets it refused.
    for (int n = 1; n <= 20000; ++n)
      out << R"({"level":)" << n << R"(,"isLastLevel":)" << (n == 20000 ? "true" : "false")
          << R"(,"typeMapPercent":[100,0],"platform":1,"amountEnemy":2},)";
    out << R"({"level":0,"isLastLevel":true,"typeMapPercent":[100,0],"amountEnemy":2}]})";
  }
  std::vector<game::LevelData> builtIn;
  ASSERT_TRUE(LevelCatalog::ParseLevels(LevelCatalog::BuiltInLevels(), builtIn));
  // Starts after the built-in list is parsed, so the captured lines come from LoadLevels alone.
  LogCapture log;
  EXPECT_EQ(LevelCatalog::LoadLevels(file).size(), builtIn.size());
  // The matching size shows only that the built-in list came back; this line shows that the file's
  // size was the reason.
  EXPECT_TRUE(Says(log, "too large"));
  std::filesystem::remove(file);
}

}  // namespace
