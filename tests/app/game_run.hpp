#pragma once
// Runs the game binary in a folder of its own and reads back what it left: the exit
// status, the trace (as text and as events), stderr and the log file. A run can be
// stalled (stopped and resumed by signals) once an event shows up in its trace.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/value.hpp"

namespace app_test {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode = -1;
  int signal = 0;  // the signal that ended the run, 0 if it exited
  bool stalled = false;
  std::string traceText;
  std::vector<engine::json::Value> events;
  std::string errors;  // stderr
  std::string log;     // the data folder's tilefall.log

  std::vector<const engine::json::Value*> Of(const std::string& ev) const {
    std::vector<const engine::json::Value*> out;
    for (const auto& e : events) {
      if (e.Find("ev")->AsString() == ev) out.push_back(&e);
    }
    return out;
  }
  bool Ended() const { return !Of("win").empty() || !Of("lose").empty(); }
};

struct RunSetup {
  std::vector<std::string> args;
  // Environment for the run: "NAME=value" sets, "NAME" alone removes.
  std::vector<std::string> env;
  std::optional<std::string> dataDir;  // default: <dir>/data; "": none, the game's own folders
  // Stop the run for stallSeconds of real time once stallAfter appears in its trace.
  std::string stallAfter;
  double stallSeconds = 0;
  // Send sendSignal once sendAfter appears in its trace.
  std::string sendAfter;
  int sendSignal = 0;
};

inline RunSetup Setup(std::vector<std::string> args, std::vector<std::string> env = {}) {
  RunSetup setup;
  setup.args = std::move(args);
  setup.env = std::move(env);
  return setup;
}

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void ApplyEnv(const std::vector<std::string>& env) {
  for (const std::string& e : env) {
    size_t eq = e.find('=');
    if (eq == std::string::npos) {
      unsetenv(e.c_str());
    } else {
      setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
  }
}

[[noreturn]] inline void ExecGame(const RunSetup& setup, const fs::path& dir,
                                  const fs::path& trace) {
  ApplyEnv(setup.env);
  int err = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err >= 0) dup2(err, 2);
  std::vector<std::string> args = {TILEFALL_BINARY, "--trace", trace.string()};
  const std::string data = setup.dataDir.value_or((dir / "data").string());
  if (!data.empty()) args.insert(args.end(), {"--data-dir", data});
  args.insert(args.end(), setup.args.begin(), setup.args.end());
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// Waits for the child, stalling it once setup.stallAfter shows up in the trace and
// signalling it once setup.sendAfter does.
inline int WaitFor(pid_t child, const RunSetup& setup, const fs::path& trace, bool& stalled) {
  int status = 0;
  bool sent = false;
  auto waiting = [&] {
    return (!setup.stallAfter.empty() && !stalled) || (!setup.sendAfter.empty() && !sent);
  };
  while (waiting()) {
    if (waitpid(child, &status, WNOHANG) == child) return status;
    const std::string text = ReadText(trace);
    if (!setup.stallAfter.empty() && !stalled && text.find(setup.stallAfter) != std::string::npos) {
      kill(child, SIGSTOP);
      std::this_thread::sleep_for(std::chrono::duration<double>(setup.stallSeconds));
      kill(child, SIGCONT);
      stalled = true;
    } else if (!setup.sendAfter.empty() && !sent &&
               text.find(setup.sendAfter) != std::string::npos) {
      kill(child, setup.sendSignal);
      sent = true;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  waitpid(child, &status, 0);
  return status;
}

inline GameRun RunGame(const RunSetup& setup, const fs::path& dir) {
  fs::create_directories(dir);
  const fs::path trace = dir / "trace.jsonl";
  fs::remove(trace);
  pid_t child = fork();
  if (child == 0) ExecGame(setup, dir, trace);
  GameRun run;
  int status = WaitFor(child, setup, trace, run.stalled);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.traceText = ReadText(trace);
  std::istringstream lines(run.traceText);
  for (std::string line; std::getline(lines, line);) {
    auto value = engine::json::Value::Parse(line);
    EXPECT_TRUE(value) << "not JSON: " << line;
    if (value) run.events.push_back(*value);
  }
  run.errors = ReadText(dir / "stderr.txt");
  const std::string data = setup.dataDir.value_or((dir / "data").string());
  if (!data.empty()) run.log = ReadText(fs::path(data) / "tilefall.log");
  return run;
}

// A fresh folder per test, named after it and the process.
class RunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir = fs::temp_directory_path() / ("tilefall_app_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

}  // namespace app_test
