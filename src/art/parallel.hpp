#pragma once
// Independent pieces of a generator run at once: on the calling thread's worker pool when
// it has one, else each on a thread of its own. Each piece fills only its own result, so
// the results do not depend on timing.
#include <cstddef>
#include <functional>
#include <future>
#include <optional>
#include <type_traits>
#include <vector>

#include "art/worker_pool.hpp"

namespace art {

// make(i) for i in [0, count), the results in index order.
template <class Make>
auto EachInParallel(size_t count, Make make) {
  using Result = std::invoke_result_t<Make, size_t>;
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
  std::vector<std::future<Result>> pending;
  pending.reserve(count);
  for (size_t i = 0; i < count; ++i)
    pending.push_back(std::async(std::launch::async, make, i));
  for (std::future<Result>& p : pending)
    results.push_back(p.get());
  return results;
}

}  // namespace art
