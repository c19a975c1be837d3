/*
 * Sends lines through one spdlog logger, built on first use, to stderr and, between OpenFile and
 * CloseFile, to a file. Each sink's level decides what it shows; the trace call that follows is
 * not filtered by these levels.
 */
#include "engine/core/log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/trace.hpp"

namespace engine {
namespace {

struct Logger {
  std::shared_ptr<spdlog::sinks::stderr_sink_mt> stderrSink =
      std::make_shared<spdlog::sinks::stderr_sink_mt>();
  std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> fileSink;
  std::shared_ptr<spdlog::logger> logger = std::make_shared<spdlog::logger>("tilefall", stderrSink);

  Logger() {
    // Runs while stderr is the only sink: the logger passes a pattern to all its sinks, so a later
    // call would wipe the file's timestamps.
    logger->set_pattern("%v");
    logger->set_level(spdlog::level::debug);
    stderrSink->set_level(spdlog::level::info);
    // Flushes after every line, so a crash loses little.
    logger->flush_on(spdlog::level::debug);
  }
};

Logger& Instance() {
  static Logger logger;
  return logger;
}

}  // namespace

void LogLine(std::string_view line) {
  Instance().logger->info(line);
  Trace::Emit("log", json::Value::Object({{"line", std::string(line)}}));
}

void LogDebugLine(std::string_view line) {
  Instance().logger->debug(line);
  Trace::Emit("log", json::Value::Object({{"line", std::string(line)}}));
}

namespace log {

std::filesystem::path RotatedCopy(const std::filesystem::path& file) {
  return spdlog::sinks::rotating_file_sink_mt::calc_filename(file.string(), 1);
}

bool OpenFile(const std::filesystem::path& file, std::size_t maxBytes) {
  Logger& l = Instance();
  // Detaches the previous file first; otherwise each line would go to both.
  CloseFile();
  try {
    // One rotated copy: at most twice the cap on disk.
    l.fileSink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, 1);
    l.fileSink->set_pattern("%Y-%m-%d %H:%M:%S.%e %v");
    l.logger->sinks().push_back(l.fileSink);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    l.fileSink.reset();
    LogLine(std::string("log file ") + file.string() + " cannot be opened: " + e.what());
    return false;
  }
}

void CloseFile() {
  Logger& l = Instance();
  if (!l.fileSink) return;
  auto& sinks = l.logger->sinks();
  // The list and fileSink both own the sink, so both must let go before the file closes.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), l.fileSink), sinks.end());
  l.fileSink.reset();
}

void SetStderr(bool on) {
  Instance().stderrSink->set_level(on ? spdlog::level::info : spdlog::level::off);
}

}  // namespace log
}  // namespace engine
