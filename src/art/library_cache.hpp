#pragma once
// The generated library kept in a file, so a later run reads it instead of generating it.
// The file starts with a key (format, generator version, a hash of the generator's
// sources) and the payload's size and checksum; it is read back only when all of them
// match, and written through a temporary file that is renamed into place.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "art/library.hpp"

namespace art {

// Raise when generation changes in a way the source hash would not show.
inline constexpr uint32_t kGeneratorVersion = 1;

// The library as the cache holds it, key and checksum included.
std::string EncodeLibrary(const Library& library);
// nullopt (and a log line saying why) for bytes that are not this build's library.
std::optional<Library> DecodeLibrary(const std::string& bytes);

// Writes atomically; false (and a log line) when the file cannot be written.
bool WriteLibraryCache(const Library& library, const std::filesystem::path& file);
// The same with the library's bytes (EncodeLibrary's) at hand.
bool WriteEncodedLibrary(const std::string& bytes, const std::filesystem::path& file);
// nullopt when the file is missing; also a log line when it is there but refused.
std::optional<Library> ReadLibraryCache(const std::filesystem::path& file);

// While one is alive on a thread, the cache's log lines on that thread are kept in it
// instead of logged: the log and the trace belong to the main thread, which logs them.
class CacheNotes {
 public:
  CacheNotes();
  ~CacheNotes();
  CacheNotes(const CacheNotes&) = delete;
  CacheNotes& operator=(const CacheNotes&) = delete;

  std::vector<std::string> lines;

 private:
  CacheNotes* outer_;
};

struct LoadedLibrary {
  Library library;
  bool cached = false;  // read from the file; otherwise generated, for the caller to write
  std::vector<std::string> notes;  // what a worker would have logged
};
// The cached library when `file` holds this build's, otherwise a generated one. An empty
// path only generates. Meant for a worker thread: its log lines come back in `notes`.
// partsDone, when given, counts the library's parts ready (to kLibraryParts).
LoadedLibrary CachedOrGenerated(const std::filesystem::path& file,
                                std::atomic<int>* partsDone = nullptr);

}  // namespace art
