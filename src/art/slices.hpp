#pragma once
// Generation a slice at a time on one thread, for a build without threads. Each slice runs
// the work from its start; what EachInParallel's pieces made in earlier slices is handed
// back instead of made again, and once the slice's time is up the next piece to make
// ends the slice (an exception leaves the work, whose partial results are dropped). So the
// work must give the same results every time it runs, and its pieces must fill only their
// own results: pieces that share state run inside a PauseSlicing.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace art {
namespace slices {

struct Scope;
// One EachInParallel call: its pieces' results, and the scopes the pieces ran in.
struct Call {
  std::vector<std::shared_ptr<const void>> results;
  std::vector<std::unique_ptr<Scope>> scopes;
};
// The calls made in one piece (or in the work itself), in the order they were made.
struct Scope {
  std::deque<Call> calls;
  size_t next = 0;
};
// Thrown to end a slice whose time is up.
struct OutOfTime {};

struct Slice {
  Scope* scope = nullptr;
  std::chrono::steady_clock::time_point deadline;
  bool madePiece = false;  // a slice makes at least one piece
};
// The slice running on this thread, or null.
Slice*& Current();

}  // namespace slices

class Slices {
 public:
  // Runs work until it ends (true) or the time runs out (false: call again to go on).
  // Every call makes at least one piece. Other exceptions pass through.
  bool Run(const std::function<void()>& work, std::chrono::steady_clock::time_point deadline);

 private:
  slices::Scope root_;
};

// Inside it, EachInParallel makes its pieces in one go, as it would outside a slice.
class PauseSlicing {
 public:
  PauseSlicing() : held_(slices::Current()) { slices::Current() = nullptr; }
  ~PauseSlicing() { slices::Current() = held_; }
  PauseSlicing(const PauseSlicing&) = delete;
  PauseSlicing& operator=(const PauseSlicing&) = delete;

 private:
  slices::Slice* held_;
};

}  // namespace art
