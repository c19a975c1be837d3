#pragma once
// Reading the remote configuration's source: an "http://" or "https://" address, or a
// regular file. A SourceFetch reads on a thread of its own that nobody waits for: when the
// fetch goes before its answer, the read is called off and the thread ends by itself.
#include <future>
#include <memory>
#include <string>

#include "engine/net/http_get.hpp"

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
  ~SourceFetch();
  SourceFetch(const SourceFetch&) = delete;
  SourceFetch& operator=(const SourceFetch&) = delete;

  const std::shared_future<SourceAnswer>& answer() const { return answer_; }

 private:
  std::shared_ptr<engine::net::CancelFlag> cancel_;
  std::shared_future<SourceAnswer> answer_;
};

}  // namespace platform
