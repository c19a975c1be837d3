/*
 * Runs repeatable work under a time limit, publishing a thread-local Slice while it runs and
 * putting the outer one back on every way out.
 */
#include "art/slices.hpp"

namespace art {
namespace slices {

Slice*& Current() {
  thread_local Slice* current = nullptr;
  return current;
}

}  // namespace slices

bool Slices::Run(const std::function<void()>& work,
                 std::chrono::steady_clock::time_point deadline) {
  slices::Slice slice{&root_, deadline};
  slices::Slice* outer = slices::Current();
  slices::Current() = &slice;
  // Only the cursor rewinds; the recorded calls stay for the rerun.
  root_.next = 0;
  bool done = true;
  try {
    work();
  } catch (const slices::OutOfTime&) {
    done = false;
  } catch (...) {
    slices::Current() = outer;
    throw;
  }
  slices::Current() = outer;
  return done;
}

}  // namespace art
