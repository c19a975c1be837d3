#pragma once
// The art library (read from its cache or generated) and the meshes its upload needs,
// made as a job of the main-loop work queue a slice per frame: how a build without threads
// makes what GameAssets otherwise makes on the art's workers.
#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include "art/library.hpp"
#include "art/library_cache.hpp"
#include "art/slices.hpp"
#include "engine/core/main_loop_work.hpp"
#include "scenes/art_upload.hpp"

namespace scenes {

// The library with the meshes its upload needs.
struct PreparedArt {
  art::LoadedLibrary loaded;
  ArtMeshes meshes;
};

class LibraryMaking {
 public:
  // Read from cacheFile when it holds this build's art, else generated (empty: no cache).
  // partsDone counts the library's parts made or read.
  LibraryMaking(std::filesystem::path cacheFile, std::atomic<int>* partsDone);
  // Drops what is not made yet.
  ~LibraryMaking();
  LibraryMaking(const LibraryMaking&) = delete;
  LibraryMaking& operator=(const LibraryMaking&) = delete;

  bool ready() const { return !engine::MainLoopWork::Shared().Has(job_); }
  // What was made, making the rest here first; a generator's exception comes out here.
  PreparedArt Take();

 private:
  engine::MainLoopWork::Step Advance();
  // One slice of work, until the pump's end: true once it has run to its end.
  bool Slice(const std::function<void()>& work);

  std::filesystem::path cacheFile_;
  std::atomic<int>* partsDone_;
  engine::MainLoopWork::Id job_ = 0;
  bool cacheTried_ = false;
  std::unique_ptr<art::LibraryParts> parts_;
  size_t nextPart_ = 0;
  std::optional<art::Slices> slices_;  // of the work under way
  PreparedArt made_;
  std::exception_ptr error_;
};

}  // namespace scenes
