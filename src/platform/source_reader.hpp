#pragma once
// Reading the remote configuration's source: an "http://" or "https://" address, or a
// regular file. A SourceFetch starts the read and answers later on the main thread: an
// address is asked through engine::net::HttpRequest (called off when the fetch goes
// before its answer), a file is read when the fetch starts.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/http_get.hpp"
#include "engine/net/http_request.hpp"

namespace platform {

// The source's answer, as the worker hands it over.
struct SourceAnswer {
  bool ok = false;
  std::string body;
  std::string error;
};

// Reads the source (address or file) within the limits. Blocking; any thread. A file must
// be a regular one: a pipe, a device or a folder is refused without waiting on it.
SourceAnswer ReadSource(const std::string& source, const engine::net::HttpLimits& limits,
                        const engine::net::CancelFlag* cancel = nullptr);

// A regular file of at most maxBytes, or the reason it cannot be read.
SourceAnswer ReadRegularFile(const std::string& file, size_t maxBytes);

class SourceFetch {
 public:
  SourceFetch(const std::string& source, const engine::net::HttpLimits& limits);
  // Calls off a read under way, without waiting for it.
  ~SourceFetch() = default;
  SourceFetch(const SourceFetch&) = delete;
  SourceFetch& operator=(const SourceFetch&) = delete;

  // Whether the answer has come. Main thread.
  bool ready();
  // Waits up to limit for the answer; true once it has come.
  bool WaitFor(std::chrono::milliseconds limit);
  // The answer, once ready.
  const SourceAnswer& answer() const { return *answer_; }

 private:
  void TakeRequestAnswer();

  std::unique_ptr<engine::net::HttpRequest> request_;  // an address under way
  std::optional<SourceAnswer> answer_;
};

}  // namespace platform
