/*
 * Deletes the temporary files beside a cache file whose writing process has ended, by parsing the
 * process id out of each matching name and probing it.
 */
#include "art/cache_leftovers.hpp"

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/log.hpp"

namespace art {
namespace {

namespace fs = std::filesystem;

// The writer's process id in "<prefix><pid>", or nothing for any other name.
std::optional<pid_t> WriterOf(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
    return std::nullopt;
  }
  pid_t pid = 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  auto [end, error] = std::from_chars(first, last, pid);
  // Parsing stops at the first non-digit, so "12x" leaves end short of last and is refused. Zero
  // and negative ids would make kill address process groups instead of one process.
  if (error != std::errc() || end != last || pid <= 0) return std::nullopt;
  return pid;
}

// Only "no such process" means gone: a process of another user answers EPERM.
bool ProcessGone(pid_t pid) {
  return kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

int RemoveCacheLeftovers(const fs::path& cacheFile) {
  const std::string prefix = cacheFile.filename().string() + ".tmp-";
  std::error_code ec;
  int removed = 0;
  // With ec passed, a folder that cannot be opened gives an empty loop and a result of 0.
  for (const fs::directory_entry& entry : fs::directory_iterator(cacheFile.parent_path(), ec)) {
    std::optional<pid_t> writer = WriterOf(entry.path().filename().string(), prefix);
    if (!writer || !ProcessGone(*writer)) continue;
    std::error_code removing;
    // False without an error means the file had already gone, so it is not counted.
    if (fs::remove(entry.path(), removing)) {
      engine::Log("art cache: removed ", entry.path().string(), ", left by an interrupted write");
      ++removed;
    } else if (removing) {
      engine::Log("art cache: cannot remove ", entry.path().string(), ": ", removing.message());
    }
  }
  return removed;
}

}  // namespace art
