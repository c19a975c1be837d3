#pragma once
// The diagnostic log: plain lines to stderr and to a file in the data folder once one is
// opened. Debug lines (driver chatter, developer notes that repeat) go to the file only.
// Every line also reaches the trace as a "log" event.
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

void LogLine(std::string_view line);
void LogDebugLine(std::string_view line);

// Log("loaded ", count, " levels") joins its parts as a stream would.
template <class... Parts>
void Log(const Parts&... parts) {
  std::ostringstream line;
  (line << ... << parts);
  LogLine(line.str());
}

// The same, for the log file only.
template <class... Parts>
void LogDebug(const Parts&... parts) {
  std::ostringstream line;
  (line << ... << parts);
  LogDebugLine(line.str());
}

namespace log {
// A file that would grow past this is renamed to "<name>.1.<ext>" (replacing the one
// before) and a new one is started.
inline constexpr std::size_t kMaxFileBytes = 1024 * 1024;
// The rotated copy of `file`: tilefall.log -> tilefall.1.log.
std::filesystem::path RotatedCopy(const std::filesystem::path& file);
// Adds the log file (appending). Returns false, with a line on stderr, if it cannot be opened.
bool OpenFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxFileBytes);
void CloseFile();
// Tests silence stderr; the file and the trace still get every line. On, stderr shows
// the normal lines and no debug ones.
void SetStderr(bool on);
}  // namespace log

}  // namespace engine
