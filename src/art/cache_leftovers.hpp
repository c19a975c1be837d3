#pragma once
// What an interrupted write of the art cache leaves behind: "<cache file>.tmp-<pid>",
// the writer's own name for the bytes it had not yet moved into place.
#include <filesystem>

namespace art {

// Removes the leftovers of `cacheFile` whose writer is gone: no process has that id any
// more. One of a run that is still writing (its process alive, or not ours to signal) is
// kept, and a process id reused by another program keeps its file until a later start.
// Returns the number of files removed; each is logged.
int RemoveCacheLeftovers(const std::filesystem::path& cacheFile);

}  // namespace art
