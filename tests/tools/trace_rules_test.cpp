/*
 * Runs the trace checker on short traces written as one JSON event per line and looks at the
 * findings and match summaries it returns. Most tests start from kCleanRun and edit it with
 * Replace, cut it short or append to it, so one deviation at a time separates a faulty trace from
 * a passing one. Check then reads the text and applies the rules, giving a report per call with no
 * state kept between tests. The edits search for exact text and the expected numbers follow from
 * the event times, so a change to the wording or times of kCleanRun has to be carried into the
 * tests below it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tools/trace_rules.hpp"

namespace {

// A clean two-match run: a win at level 3 moves the store to 4, then a loss there.
constexpr const char* kCleanRun = R"({"t":0.0,"ev":"pref","key":"Level","value":3}
{"t":0.0,"ev":"level","level":3,"grid":"3x3","opponents":2,"listSize":40}
{"t":0.0,"ev":"scene","name":"MainMenu"}
{"t":1.0,"ev":"tap"}
{"t":2.0,"ev":"paint","turn":1,"grid":"3x3","picture":1,"safe":[1,8],"decoy":[]}
{"t":5.3,"ev":"fall","tiles":[0,2,3,4,5,6,7]}
{"t":5.5,"ev":"knock","enemy":0}
{"t":6.0,"ev":"death","who":"enemy","enemy":0}
{"t":7.0,"ev":"death","who":"enemy","enemy":1}
{"t":7.0,"ev":"pref","key":"Level","value":4}
{"t":7.0,"ev":"win","level":3}
{"t":9.0,"ev":"level","level":4,"grid":"4x4","opponents":2,"listSize":40}
{"t":9.0,"ev":"scene","name":"MainMenu"}
{"t":10.0,"ev":"tap"}
{"t":12.5,"ev":"death","who":"player"}
{"t":13.5,"ev":"lose","level":4}
)";

// Changes the first occurrence only. Text that isn't found fails the test at once, since an edit
// that silently did nothing would leave the clean run under test. EXPECT is used because gtest's
// ASSERT macros can't be used in a function that returns a value.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The killed option goes to the reader as well as to the rules: a half-written last line is met
// while reading, a missing win only while checking.
check::Report Check(const std::string& text, check::RuleOptions options = {}) {
  std::istringstream in(text);
  return check::CheckTrace(check::ReadTrace(in, options.killed), options);
}

TEST(TraceRules, ACleanRunPassesAndSumsUpEachMatch) {
  check::Report r = Check(kCleanRun);
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty list here.
  EXPECT_TRUE(r.findings.empty()) << r.findings.front();
  ASSERT_EQ(r.matches.size(), 2u);
  EXPECT_EQ(r.matches[0].level, 3);
  EXPECT_EQ(r.matches[0].result, "win");
  // Tap at 1.0, last opponent's death and win at 7.0: 6.0 seconds.
  EXPECT_DOUBLE_EQ(r.matches[0].alive, 6.0);
  EXPECT_EQ(r.matches[0].knocks, 1);
  EXPECT_EQ(r.matches[1].level, 4);
  EXPECT_EQ(r.matches[1].result, "lose");
  // Tap at 10.0, death at 12.5. Counting to the lose event at 13.5 would give 3.5.
  EXPECT_DOUBLE_EQ(r.matches[1].alive, 2.5) << "alive until the death, not the panel";
  EXPECT_EQ(r.storedLevel, 4);
}

struct Fault {
  const char* name;
  std::string from, to;  // one change to the clean run
  // A fragment of the expected message, not the whole of it.
  const char* finding;
};

// gtest finds this overload through the namespace of Fault and shows the name in its output;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Fault& f, std::ostream* os) {
  *os << f.name;
}

class TraceFaults : public ::testing::TestWithParam<Fault> {};

// Searches all the findings because one edit can break several rules: in TwoEnds the added win at
// level 4 also comes with no write of level 5. The ASSERT keeps front() in the last message off an
// empty list.
TEST_P(TraceFaults, EachBrokenRuleIsReported) {
  check::Report r = Check(Replace(kCleanRun, GetParam().from, GetParam().to));
  ASSERT_FALSE(r.findings.empty());
  bool named = false;
  for (const std::string& f : r.findings)
    named |= f.find(GetParam().finding) != std::string::npos;
  EXPECT_TRUE(named) << "first finding: " << r.findings.front();
}

// Apart from TimeGoesBack, the edits keep the times in order, so that rule doesn't mix into the
// other cases. The two "has not ended" cases put an event at 14.6, which is 2.1 s after the
// deciding death at 12.5 and just past the limit; in the clean run the loss follows after 1.0 s.
INSTANTIATE_TEST_SUITE_P(
    Rules, TraceFaults,
    ::testing::Values(
        Fault{"TimeGoesBack", R"({"t":6.0,"ev":"death")", R"({"t":5.0,"ev":"death")",
              "time goes back"},
        Fault{"TwoEnds", R"({"t":12.5,"ev":"death","who":"player"})",
              R"({"t":12.5,"ev":"win","level":4})", "already ended"},
        Fault{"EndBeforeTap", R"({"t":10.0,"ev":"tap"})", R"({"t":10.0,"ev":"knock","enemy":0})",
              "before tap to play"},
        Fault{"NewSceneWithoutAnEnd", R"({"t":7.0,"ev":"win","level":3})",
              R"({"t":7.0,"ev":"knock","enemy":1})", "without a win or a loss"},
        Fault{"OpponentDiesTwice", R"("enemy":1})", R"("enemy":0})", "dies a second time"},
        Fault{"PlayerDiesTwice", R"({"t":13.5,"ev":"lose")",
              "{\"t\":13.0,\"ev\":\"death\",\"who\":\"player\"}\n{\"t\":13.5,\"ev\":\"lose\"",
              "player dies a second time"},
        Fault{"LevelWrittenWithoutAWin", R"({"t":12.5,"ev":"death","who":"player"})",
              R"({"t":12.5,"ev":"pref","key":"Level","value":5})", "written without a win"},
        Fault{"WinWritesAnotherLevel", R"("key":"Level","value":4})", R"("key":"Level","value":5})",
              "written at a win of level 3"},
        Fault{"WinWritesNothing", R"({"t":7.0,"ev":"pref","key":"Level","value":4})",
              R"({"t":7.0,"ev":"knock","enemy":1})", "without the next level"},
        Fault{"EndReportsAnotherLevel", R"("ev":"lose","level":4)", R"("ev":"lose","level":3)",
              "while 4 is stored"},
        Fault{"SafeTileFalls", R"("tiles":[0,2,3)", R"("tiles":[0,1,2,3)", "safe tile 1 falls"},
        Fault{"CutLine", R"({"t":9.0,"ev":"scene","name":"MainMenu"})", R"({"t":9.0,"ev":"sce)",
              "not an event"},
        Fault{"LoseLongAfterThePlayersDeath", R"({"t":13.5,"ev":"lose")",
              "{\"t\":14.6,\"ev\":\"countdown\",\"value\":2}\n{\"t\":14.6,\"ev\":\"lose\"",
              "has not ended 2 s after"},
        Fault{"NoWinAfterTheLastOpponentsDeath",
              "{\"t\":12.5,\"ev\":\"death\",\"who\":\"player\"}\n{\"t\":13.5,\"ev\":\"lose\","
              "\"level\":4}",
              "{\"t\":12.4,\"ev\":\"death\",\"who\":\"enemy\",\"enemy\":0}\n"
              "{\"t\":12.5,\"ev\":\"death\",\"who\":\"enemy\",\"enemy\":1}\n"
              "{\"t\":14.6,\"ev\":\"countdown\",\"value\":2}",
              "has not ended 2 s after"}));

// An ad or a pause between the deciding death and the end holds the time the end may take:
// the 2 s start again when it is over.
TEST(TraceRules, AnAdOrAPauseAfterTheDecidingDeathHoldsTheTimeToTheEnd) {
  struct Held {
    const char* name;
    const char* from;  // the event that opens the hold
    const char* to;    // and the one that closes it
  };
  for (const Held& h : {
           Held{"interstitial", R"({"t":12.6,"ev":"ad","what":"show","format":"interstitial"})",
                R"({"t":20.0,"ev":"ad","what":"closed","format":"interstitial"})"},
           Held{"failed show", R"({"t":12.6,"ev":"ad","what":"show","format":"interstitial"})",
                R"({"t":20.0,"ev":"ad","what":"show_failed","format":"interstitial"})"},
           Held{"pause", R"({"t":12.6,"ev":"pause","reason":"focus"})",
                R"({"t":20.0,"ev":"resume","reason":"focus"})"},
       }) {
    // The hold opens at 12.6 and closes at 20.0. The loss at 21.5 is 9 s after the death but only
    // 1.5 s after the hold, so it is in time.
    std::string held =
        Replace(kCleanRun, "{\"t\":13.5,\"ev\":\"lose\",\"level\":4}",
                std::string(h.from) + "\n" + h.to + "\n{\"t\":21.5,\"ev\":\"lose\",\"level\":4}");
    check::Report r = Check(held);
    EXPECT_TRUE(r.findings.empty()) << h.name << ": " << r.findings.front();
    // The limit must still apply once the hold is over: 22.5 is 2.5 s after 20.0.
    std::string late = Replace(held, R"({"t":21.5,"ev":"lose")", R"({"t":22.5,"ev":"lose")");
    EXPECT_FALSE(Check(late).findings.empty()) << h.name << ": 2.5 s after the hold";
  }
}

// A match with no result says why: a tutorial step still waiting for the player, a run
// that stopped during play, or deaths that should have ended it.
TEST(TraceRules, AnUnfinishedMatchSaysWhy) {
  // TutorialStep2 is still shown when the trace stops, 57 s after it opened. Waiting that long for
  // the player is no finding.
  const std::string tutorial = R"({"t":0.0,"ev":"scene","name":"MainMenu"}
{"t":1.0,"ev":"tap"}
{"t":1.0,"ev":"panel","name":"TutorialStep1","shown":true}
{"t":3.0,"ev":"panel","name":"TutorialStep1","shown":false}
{"t":3.0,"ev":"panel","name":"TutorialStep2","shown":true}
{"t":3.0,"ev":"panel","name":"TutorialArrow","shown":true}
{"t":60.0,"ev":"countdown","value":2}
)";
  // Both tutorial panels are closed and play has begun, but no death has decided the match.
  const std::string walked =
      tutorial + R"({"t":61.0,"ev":"panel","name":"TutorialArrow","shown":false}
{"t":61.0,"ev":"panel","name":"TutorialStep2","shown":false}
{"t":62.0,"ev":"knock","enemy":0}
)";
  // The player dies at 63.0 and the trace goes on to 66.0 with no end, 3 s against the 2 s
  // allowed.
  const std::string stalled = walked + R"({"t":63.0,"ev":"death","who":"player"}
{"t":66.0,"ev":"countdown","value":1}
)";
  struct Case {
    std::string trace;
    const char* why;
    bool finding;
  };
  for (const Case& c : {Case{tutorial, "tutorial", false}, Case{walked, "stopped", false},
                        Case{stalled, "stalled", true}}) {
    check::Report r = Check(c.trace);
    ASSERT_EQ(r.matches.size(), 1u) << c.why;
    EXPECT_EQ(r.matches[0].result, "none");
    EXPECT_EQ(r.matches[0].unfinished, c.why);
    EXPECT_EQ(r.findings.empty(), !c.finding) << c.why;
  }
  EXPECT_EQ(Check(kCleanRun).matches[0].unfinished, "-");
}

TEST(TraceRules, ARunStoppedMidMatchLeavesItUnfinishedWithoutAFinding) {
  std::string cut(kCleanRun);
  // The cut falls at the start of a line, so the last event, the tap at 10.0, is whole and the
  // killed option isn't needed.
  cut = cut.substr(0, cut.find(R"({"t":12.5)"));
  check::Report r = Check(cut);
  EXPECT_TRUE(r.findings.empty());
  ASSERT_EQ(r.matches.size(), 2u);
  EXPECT_EQ(r.matches[1].result, "none");
}

// A killed run may stop mid-line and between the "Level" write and its win.
TEST(TraceRules, AKilledRunMayEndMidLineOrMidFrame) {
  std::string cut(kCleanRun);
  // Keeps the write of level 4 at 7.0 and replaces its win with half a line, so both effects of a
  // kill are in one trace.
  cut = cut.substr(0, cut.find(R"({"t":7.0,"ev":"win")")) + R"({"t":7.0,"ev":"wi)";
  EXPECT_FALSE(Check(cut).findings.empty()) << "a finished run is never cut";
  check::RuleOptions killed;
  killed.killed = true;
  check::Report r = Check(cut, killed);
  EXPECT_TRUE(r.findings.empty()) << r.findings.front();
}

TEST(TraceRules, AWinAtTheLastLevelWritesNoNextLevel) {
  // The newline goes with the event, so no blank line is left in the trace.
  std::string last = Replace(kCleanRun,
                             R"({"t":7.0,"ev":"pref","key":"Level","value":4})"
                             "\n",
                             "");
  check::RuleOptions options;
  options.lastLevel = 3;
  // With nothing written at the win, level 3 stays stored, so the later loss has to report 3
  // instead of 4.
  EXPECT_TRUE(Check(Replace(last, R"("ev":"lose","level":4)", R"("ev":"lose","level":3)"), options)
                  .findings.empty());
}

// The tester's panel jumps from a match in play to a level of its own choosing: the
// level it writes is the stored one, and the match needs no end. A write in a later
// frame than the jump is still one without a win.
TEST(TraceRules, TheTestersLevelJumpWritesTheLevelAndLeavesTheMatch) {
  // The typed number and the level differ on purpose: the write has to match "level", 8, not
  // "typed", 40. Jump and write share the time 12.0, which makes them one frame.
  const std::string jump = R"({"t":12.0,"ev":"level_jump","typed":40,"level":8}
{"t":12.0,"ev":"pref","key":"Level","value":8}
{"t":12.2,"ev":"scene","name":"MainMenu"}
{"t":13.0,"ev":"tap"}
)";
  std::string run = kCleanRun;
  run = run.substr(0, run.find(R"({"t":12.5)")) + jump;
  check::Report r = Check(run);
  EXPECT_TRUE(r.findings.empty()) << r.findings.front();
  EXPECT_EQ(r.storedLevel, 8);
  // The won match, the one left by the jump and the one begun after it. No level event follows the
  // jump, so the 8 of the last match can only come from the jump or its write.
  ASSERT_EQ(r.matches.size(), 3u);
  EXPECT_EQ(r.matches[2].level, 8);

  // Moving the write to 12.1 still keeps it between the jump at 12.0 and the scene at 12.2, so the
  // times stay in order and the first finding must be the missing win.
  std::string late = Replace(run, R"({"t":12.0,"ev":"pref")", R"({"t":12.1,"ev":"pref")");
  r = Check(late);
  ASSERT_FALSE(r.findings.empty());
  EXPECT_NE(r.findings.front().find("written without a win"), std::string::npos)
      << r.findings.front();
}

}  // namespace
