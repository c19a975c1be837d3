// One run's fetch against a real server: the values that reach stored settings, in
// which order and when, and every fetch or value that must change nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "game/state/json_helper.hpp"
#include "game/state/manager_data.hpp"
#include "remote/remote_fixture.hpp"

namespace remote_test {
namespace {

using game::ManagerData;

// Each test serves a body or points the source elsewhere, plays one run through RunWithFetch, then
// compares log lines, setting writes and ManagerData with what the case expects. Starting values
// are put in ManagerData before the run, so a refused value shows up as the old number still
// standing. StartRun seeds an empty stored list with the built-in one, and RunWithFetch forgets
// those writes, which leaves only the fetch's own in RemoteWrites. Level lists are compared as
// JSON text, since that is the form in which they are stored.
std::string ListText(const std::vector<game::LevelData>& levels) {
  return game::JsonHelper::ToJson(levels);
}

const std::string kCustomList = LevelList(3, 1);
// The five numbers all differ, so a value stored under the wrong key fails a comparison. The level
// list travels as a JSON string inside the body, not as a nested object, which is why Quoted
// escapes its quotes. kCustomList has to stay defined above this constant, because both are
// initialised at run time in the order they appear.
const std::string kSixValues = R"({"time_interval_inter": 30, "time_interval_video_inter": 25,
  "level_start_show_inter": 4, "level_start_show_rate": 5, "level_interval_rate": 7,
  "level_data": )" + Quoted(kCustomList) +
                               "}";

class RemoteFetch : public RemoteFixture {};

TEST_F(RemoteFetch, StoresTheSixValuesInOrderAndReplacesTheLevelListOncePerRun) {
  Serve(kSixValues);
  engine.scenes().Register("Other", [](engine::Engine&) {});
  RunWithFetch(Settings());

  EXPECT_TRUE(Logged("Fetch completed successfully!")) << LogText();
  // Comparing whole vectors checks the order and also that no key is written twice.
  EXPECT_EQ(RemoteWrites(), kStoredKeys);
  EXPECT_EQ(ManagerData::timeIntervalInter(), 30);
  EXPECT_EQ(ManagerData::timeIntervalVideoInter(), 25);
  EXPECT_EQ(ManagerData::levelStartShowInter(), 4);
  EXPECT_EQ(ManagerData::LevelStartShowRate(), 5);
  EXPECT_EQ(ManagerData::levelIntervalRate(), 7);
  // The stored text must equal the served text character for character; a list parsed and written
  // out again could differ in its formatting.
  EXPECT_EQ(ManagerData::LevelData(), kCustomList);
  EXPECT_EQ(remote->levelData, kCustomList);
  // This is an ASSERT because the next line indexes the first level.
  ASSERT_EQ(levels->LevelData.size(), 3u);
  EXPECT_EQ(levels->LevelData[0].amountEnemy, 1);
  EXPECT_TRUE(analytics->isCanLogEvent);

  // The gameplay scene loads again and again: the controllers stay, nothing is fetched.
  game::FirebaseController* kept = firebase;
  // Each pass plays 1.5 seconds, longer than the one second after which values land, so a
  // controller that fetched again would have had time to show it in the request count.
  for (int load = 0; load < 3; ++load) {
    engine.LoadSceneNow("Other");
    RunSeconds(1.5);
  }
  EXPECT_EQ(game::FirebaseController::instance, kept);
  EXPECT_EQ(server.Requests("/config"), 1);
}

TEST_F(RemoteFetch, ReadsTheSameValuesFromAFile) {
  std::filesystem::path file = cacheDir.path() / "served.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the run reads it.
  std::ofstream(file) << kSixValues;
  platform::LocalServiceSettings settings = Settings();
  settings.source = file.string();
  RunWithFetch(settings);
  EXPECT_EQ(RemoteWrites(), kStoredKeys);
  EXPECT_EQ(ManagerData::timeIntervalInter(), 30);
  EXPECT_EQ(levels->LevelData.size(), 3u);
}

// The answer lands in the frames just after its game-time moment, one second after the
// fetch, whether the server answers at once or after many frames' worth of wall time.
class RemoteFetchMoment : public RemoteFixture, public ::testing::WithParamInterface<int> {};

// The wall-clock delay of the server is the parameter, while the frames advance game time by fixed
// steps, so both delays must give the same landing window.
TEST_P(RemoteFetchMoment, LandsAtTheSameGameTimeWhateverTheServerTakes) {
  server.Set("/config", {200, kSixValues, std::chrono::milliseconds(GetParam())});
  StartRunAfterSeed(Settings());
  // One second is 60 frames of 1/60 s, which ends right at the moment and not past it.
  RunSeconds(1.0);
  EXPECT_TRUE(valuesAt.empty()) << "values before their moment";
  RunSeconds(3 * kFrame);
  // Each remote_value trace event adds one time, so six keys give six entries. The ASSERT also
  // protects front(), which is undefined on an empty vector.
  ASSERT_EQ(valuesAt.size(), 6u);
  EXPECT_GT(valuesAt.front(), 1.0);
  // The window is three frames, up to 1.05 s. The 1e-9 absorbs the rounding that builds up when
  // 1/60 is added many times.
  EXPECT_LE(valuesAt.front(), 1.0 + 3 * kFrame + 1e-9);
}

// Both delays stay under the 2000 ms timeout from Settings(), so the slow case is still a
// successful fetch.
INSTANTIATE_TEST_SUITE_P(ServerDelayMs, RemoteFetchMoment, ::testing::Values(0, 300));

struct FailedFetch {
  // The name becomes the test's suffix, so it must be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  // Left empty in the cases whose source is not the server, since the run then never asks for it.
  Reply reply;
  const char* source;  // "server", "missing file", "pipe", "folder", "device"
  const char* reason;  // the provider's log line names it
};

class RemoteFetchFailure : public RemoteFixture,
                           public ::testing::WithParamInterface<FailedFetch> {};

TEST_P(RemoteFetchFailure, LogsTheErrorAndChangesNoStoredValueNorTheLevelList) {
  const FailedFetch& c = GetParam();
  server.Set("/config", c.reply);
  platform::LocalServiceSettings settings = Settings();
  // Well below the 1500 ms delay of the Timeout case, so that case fails quickly.
  settings.limits.timeout = std::chrono::milliseconds(300);
  // Settings() allows 64 KiB, which would let the oversized bodies through; they hold 5000 filler
  // characters plus the JSON around them.
  settings.limits.maxBodyBytes = 4096;
  const std::string source = c.source;
  if (source == "missing file") settings.source = "/nonexistent/config.json";
  if (source == "folder") settings.source = cacheDir.path().string();
  // This device never reaches an end of file, so reading it until the end would not finish.
  if (source == "device") settings.source = "/dev/zero";
  // An ordinary blocking open of a pipe for reading waits until a writer appears, so the source
  // has to be refused by its file type.
  if (source == "pipe") {
    settings.source = (cacheDir.path() / "config.pipe").string();
    ASSERT_EQ(mkfifo(settings.source.c_str(), 0600), 0);  // nobody ever writes to it
  }
  // The stored value starts at 20, which no served body contains, so a write or a reset would be
  // noticed.
  ManagerData::timeIntervalInter(20);
  RunWithFetch(settings);

  EXPECT_TRUE(Logged("Fetch encountered an error.")) << LogText();
  EXPECT_TRUE(Logged("Fetch failed for unknown reason")) << LogText();
  EXPECT_TRUE(Logged(c.reason)) << LogText();
  EXPECT_TRUE(RemoteWrites().empty());
  EXPECT_EQ(ManagerData::timeIntervalInter(), 20);
  // The stored list is the built-in one because StartRun seeded it, not because the failed fetch
  // wrote it.
  EXPECT_EQ(ManagerData::LevelData(), ListText(BuiltInLevels()));
  EXPECT_EQ(ListText(levels->LevelData), ListText(BuiltInLevels()));
}

// The two oversized cases differ in how the body is sent. A chunked HTTP reply carries no
// Content-Length, so there the limit can only be applied to the bytes as they arrive.
INSTANTIATE_TEST_SUITE_P(
    All, RemoteFetchFailure,
    ::testing::Values(
        FailedFetch{"NotFound", {404, "{}"}, "server", "HTTP status 404"},
        FailedFetch{"Timeout",
                    {200, kSixValues, std::chrono::milliseconds(1500)},
                    "server",
                    "no answer in time"},
        FailedFetch{
            "MalformedBody", {200, R"({"time_interval_inter": 30,)"}, "server", "the fetch failed"},
        FailedFetch{"BodyNotAnObject", {200, "[30, 25]"}, "server", "not a JSON object"},
        FailedFetch{"OversizedBody",
                    {200, R"({"level_data": ")" + std::string(5000, 'x') + R"("})"},
                    "server",
                    "larger than 4096 bytes"},
        FailedFetch{"OversizedChunkedBody",
                    {200, R"({"level_data": ")" + std::string(5000, 'x') + R"("})", {}, true},
                    "server",
                    "larger than 4096 bytes"},
        FailedFetch{"MissingFile", {}, "missing file", "cannot read"},
        FailedFetch{"PipeNobodyWritesTo", {}, "pipe", "is not a regular file"},
        FailedFetch{"Folder", {}, "folder", "is not a regular file"},
        FailedFetch{"Device", {}, "device", "is not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

// No source set is how most runs start: one line says so, and nothing reads as a failure.
TEST_F(RemoteFetch, WithNoSourceSetOneLineSaysSoAndNoneReportsAFailure) {
  platform::LocalServiceSettings settings = Settings();
  settings.source.clear();
  ManagerData::timeIntervalInter(20);
  RunWithFetch(settings);
  std::vector<std::string> fetchLines;
  for (const std::string& line : logLines) {
    // Searching for "etch" catches both "Fetch" and "fetch".
    if (line.find("etch") != std::string::npos || line.find("remote config") != std::string::npos)
      fetchLines.push_back(line);
  }
  // The whole list is compared, so a second line about fetching fails the test just as a missing
  // one does.
  EXPECT_EQ(fetchLines, std::vector<std::string>{"remote config: no source is set; the stored "
                                                 "values and the built-in level list stay"});
  EXPECT_TRUE(RemoteWrites().empty());
  EXPECT_EQ(ManagerData::timeIntervalInter(), 20);
  EXPECT_EQ(ListText(levels->LevelData), ListText(BuiltInLevels()));
}

// One served key at a time; every stored value starts at a known number.
struct ServedValue {
  const char* name;
  const char* key;
  const char* json;  // the value as the body gives it; null: the key is not served
  // For a refused value this is the number the test stored beforehand, such as 20 for
  // time_interval_inter.
  float stored;      // the stored value afterwards
  const char* log;   // a fragment of the log line, or "" for none
};

// The last return answers for level_interval_rate and for any key not named above it, so a new key
// needs its own branch. The cast lets all keys be compared as float.
float Stored(std::string_view key) {
  if (key == "time_interval_inter") return ManagerData::timeIntervalInter();
  if (key == "time_interval_video_inter") return ManagerData::timeIntervalVideoInter();
  if (key == "level_start_show_inter")
    return static_cast<float>(ManagerData::levelStartShowInter());
  if (key == "level_start_show_rate") return ManagerData::LevelStartShowRate();
  return ManagerData::levelIntervalRate();
}

class RemoteValues : public RemoteFixture, public ::testing::WithParamInterface<ServedValue> {};

TEST_P(RemoteValues, AreStoredOnlyWhenServedAsWholeNumbersFromZero) {
  const ServedValue& c = GetParam();
  // The five starting numbers differ from each other, so a kept value can't be confused with one
  // copied from another key.
  ManagerData::timeIntervalInter(20);
  ManagerData::timeIntervalVideoInter(21);
  ManagerData::levelStartShowInter(6);
  ManagerData::LevelStartShowRate(8);
  ManagerData::levelIntervalRate(12);
  // With key time_interval_inter and json 45 the body is {"time_interval_inter": 45}. The json
  // text is inserted as it stands, so text values carry their own quotes; a null pointer gives an
  // empty object.
  std::string body = c.json ? std::string(R"({")") + c.key + R"(": )" + c.json + "}" : "{}";
  Serve(body);
  RunWithFetch(Settings());
  // A refused value doesn't make the fetch fail: success is expected in every case, and only the
  // key's own line reports the refusal.
  ASSERT_TRUE(Logged("Fetch completed successfully!")) << LogText();
  EXPECT_EQ(Stored(c.key), c.stored) << body;
  if (*c.log) {
    EXPECT_TRUE(Logged(c.log)) << LogText();
  }
}

// 4294967297 is 2^32 + 1, so cutting it to 32 bits would store 1 instead of keeping 6. In
// IntegerKeyFits both sides round to 2147483648 as float, so that comparison can't tell the limit
// from integers just below it.
INSTANTIATE_TEST_SUITE_P(
    All, RemoteValues,
    ::testing::Values(
        ServedValue{"Number", "time_interval_inter", "45", 45, ""},
        ServedValue{"NumberAsText", "time_interval_video_inter", R"("15")", 15, ""},
        ServedValue{"Zero", "level_interval_rate", "0", 0, ""},
        ServedValue{"WholeFloat", "level_start_show_rate", "4.0", 4, ""},
        ServedValue{"NotServed", "time_interval_inter", nullptr, 20,
                    R"("time_interval_inter" is not served)"},
        ServedValue{"Negative", "time_interval_inter", "-5", 20, "negative"},
        ServedValue{"NegativeFloat", "level_interval_rate", "-0.5", 12, "not a whole number"},
        ServedValue{"Fraction", "time_interval_video_inter", "2.5", 21, "not a whole number"},
        ServedValue{"Infinite", "time_interval_inter", R"("inf")", 20, "not a finite number"},
        ServedValue{"NotANumber", "level_start_show_rate", R"("nan")", 8, "not a finite number"},
        ServedValue{"Text", "level_interval_rate", R"("ten")", 12, "not a number"},
        ServedValue{"Bool", "level_start_show_inter", "true", 6, "not a number"},
        ServedValue{"Object", "time_interval_inter", R"({"s": 5})", 20, "not a number"},
        ServedValue{"Null", "time_interval_inter", "null", 20, "not a number"},
        ServedValue{"IntegerKeyFits", "level_start_show_inter", "2147483647", 2147483647.0f, ""},
        ServedValue{"IntegerKeyOverflows", "level_start_show_inter", "4294967297", 6,
                    "above 2147483647"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ServedList {
  const char* name;
  std::string json;  // the "level_data" value as the body gives it
  const char* log;
};

class RemoteLevelData : public RemoteFixture, public ::testing::WithParamInterface<ServedList> {};

// The served 33 shows that this fetch was applied, so an unchanged list comes from refusing the
// list and not from a fetch that never landed.
TEST_P(RemoteLevelData, ThatIsNotAUsableListKeepsBothLists) {
  const ServedList& c = GetParam();
  Serve(R"({"time_interval_inter": 33, "level_data": )" + c.json + "}");
  RunWithFetch(Settings());
  ASSERT_TRUE(Logged("Fetch completed successfully!")) << LogText();
  EXPECT_EQ(ManagerData::timeIntervalInter(), 33);  // the other values still apply
  EXPECT_EQ(ManagerData::LevelData(), ListText(BuiltInLevels()));
  EXPECT_EQ(ListText(levels->LevelData), ListText(BuiltInLevels()));
  if (*c.log) {
    EXPECT_TRUE(Logged(c.log)) << LogText();
  }
}

// Only the last occurrence is replaced: in LevelList(2, 1) the second level's "[0,100]" becomes
// "[0,90]" and the first level stays valid.
std::string WithLast(const std::string& list, const char* from, const char* to) {
  std::string out = list;
  // The text to replace must occur in the list; otherwise rfind gives npos and replace throws
  // std::out_of_range.
  out.replace(out.rfind(from), std::string(from).size(), to);
  return out;
}

// "[[[" is a valid JSON string within the body, so the body parses and only the list inside it is
// refused. ANumber serves a bare 5 where a string is expected.
INSTANTIATE_TEST_SUITE_P(
    All, RemoteLevelData,
    ::testing::Values(ServedList{"Empty", R"("")", ""},
                      ServedList{"NotJson", R"("[[[")", "not a usable level list"},
                      ServedList{"NoLevels", Quoted(R"({"LevelData":[]})"), "no levels"},
                      ServedList{"WeightsNotSummingTo100",
                                 Quoted(WithLast(LevelList(2, 1), "[0,100]", "[0,90]")),
                                 "summing to 90"},
                      ServedList{"LastNotMarkedLast",
                                 Quoted(WithLast(LevelList(2, 1), R"("isLastLevel":true)",
                                                 R"("isLastLevel":false)")),
                                 "not marked isLastLevel"},
                      ServedList{"NoOpponents", Quoted(LevelList(2, 0)), "has no opponents"},
                      ServedList{"ANumber", "5", "not a usable level list"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace remote_test
