/*
 * Makes the art library and its upload meshes in small steps on the main loop's work queue. The
 * posted job runs Advance, which returns Step::More until all is done: it tries the cache, on a
 * miss generates the parts one at a time, then builds the meshes from the finished library.
 * Progress lives in the members, so each call picks up where the last one stopped.
 */
#include "scenes/library_making.hpp"

#include <utility>

namespace scenes {

using Step = engine::MainLoopWork::Step;

LibraryMaking::LibraryMaking(std::filesystem::path cacheFile, std::atomic<int>* partsDone)
    : cacheFile_(std::move(cacheFile)), partsDone_(partsDone) {
  job_ = engine::MainLoopWork::Shared().Post([this] {
    try {
      return Advance();
    } catch (...) {
      error_ = std::current_exception();
      return Step::Done;
    }
  });
}

LibraryMaking::~LibraryMaking() {
  // The job captures this, so it must leave the queue before the members go.
  engine::MainLoopWork::Shared().Cancel(job_);
}

PreparedArt LibraryMaking::Take() {
  engine::MainLoopWork::Shared().Finish(job_);
  if (error_) std::rethrow_exception(error_);
  return std::move(made_);
}

bool LibraryMaking::Slice(const std::function<void()>& work) {
  // Unfinished work stays in slices_, so the next call must pass the same work to resume it.
  if (!slices_) slices_.emplace();
  if (!slices_->Run(work, engine::MainLoopWork::Shared().until())) return false;
  slices_.reset();
  return true;
}

engine::MainLoopWork::Step LibraryMaking::Advance() {
  if (!cacheTried_) {
    cacheTried_ = true;
    art::CacheNotes notes;
    std::optional<art::Library> cached;
    if (!cacheFile_.empty()) cached = art::ReadLibraryCache(cacheFile_);
    made_.loaded.notes = std::move(notes.lines);
    if (cached) {
      made_.loaded.cached = true;
      made_.loaded.library = std::move(*cached);
      if (partsDone_) partsDone_->store(art::kLibraryParts);
    } else {
      parts_ = std::make_unique<art::LibraryParts>();
    }
    return Step::More;
  }
  if (parts_ && nextPart_ < parts_->parts().size()) {
    if (!Slice(parts_->parts()[nextPart_])) return Step::More;
    ++nextPart_;
    if (partsDone_) partsDone_->fetch_add(1);
    return Step::More;
  }
  if (parts_) {
    // With parts_ gone, later calls that resume the mesh slices skip this move.
    made_.loaded.library = parts_->Take();
    parts_.reset();
  }
  const art::Library& library = made_.loaded.library;
  return Slice([this, &library] { made_.meshes = BuildArtMeshes(library); }) ? Step::Done
                                                                             : Step::More;
}

}  // namespace scenes
