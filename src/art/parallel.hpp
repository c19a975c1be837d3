#pragma once
// Independent pieces of a generator run at once: on the calling thread's worker pool when
// it has one, else each on a thread of its own (one after the other in a build without
// threads). Each piece fills only its own result, so the results do not depend on timing.
// Inside a slice (art/slices.hpp) the pieces are made one after the other, those made in
// earlier slices handed back.
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "art/slices.hpp"
#include "art/worker_pool.hpp"

namespace art {
namespace slices {

// make(i) for every i, each made once across slices; in index order.
template <class Result, class Make>
std::vector<Result> EachInSlices(Slice& slice, size_t count, Make& make) {
  Scope& scope = *slice.scope;
  if (scope.next == scope.calls.size()) {
    Call& added = scope.calls.emplace_back();
    added.results.resize(count);
    added.scopes.resize(count);
  }
  Call& call = scope.calls[scope.next++];
  std::vector<Result> results;
  results.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (!call.results[i]) {
      if (slice.madePiece && std::chrono::steady_clock::now() >= slice.deadline) throw OutOfTime{};
      if (!call.scopes[i]) call.scopes[i] = std::make_unique<Scope>();
      call.scopes[i]->next = 0;
      slice.scope = call.scopes[i].get();
      struct Back {  // to this call's scope, however the piece ends
        Slice& slice;
        Scope& scope;
        ~Back() { slice.scope = &scope; }
      } back{slice, scope};
      call.results[i] = std::make_shared<const Result>(make(i));
      call.scopes[i].reset();
      slice.madePiece = true;
    }
    results.push_back(*static_cast<const Result*>(call.results[i].get()));
  }
  return results;
}

}  // namespace slices

// make(i) for i in [0, count), the results in index order.
template <class Make>
auto EachInParallel(size_t count, Make make) {
  using Result = std::invoke_result_t<Make, size_t>;
  if (slices::Slice* slice = slices::Current())
    return slices::EachInSlices<Result>(*slice, count, make);
  std::vector<Result> results;
  results.reserve(count);
  if (WorkerPool* pool = WorkerPool::Current()) {
    std::vector<std::optional<Result>> made(count);
    std::vector<std::function<void()>> tasks;
    for (size_t i = 0; i < count; ++i)
      tasks.push_back([&made, &make, i] { made[i].emplace(make(i)); });
    pool->RunAll(std::move(tasks));
    for (std::optional<Result>& m : made)
      results.push_back(std::move(*m));
    return results;
  }
#ifdef TILEFALL_NO_THREADS
  for (size_t i = 0; i < count; ++i)
    results.push_back(make(i));
#else
  std::vector<std::future<Result>> pending;
  pending.reserve(count);
  for (size_t i = 0; i < count; ++i)
    pending.push_back(std::async(std::launch::async, make, i));
  for (std::future<Result>& p : pending)
    results.push_back(p.get());
#endif
  return results;
}

}  // namespace art
