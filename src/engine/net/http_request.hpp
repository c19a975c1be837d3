#pragma once
// One bounded GET (the limits of HttpGet) that is started now and answers later, on the
// main thread. The build picks how it runs through the one implementation file it
// compiles from engine/net/request/ (TILEFALL_HTTP_REQUEST): on a thread of its own,
// or, without threads, as a job of the main-loop work queue. Whoever asks polls answer()
// from the main loop, or waits with WaitFor where the build can wait.
#include <chrono>
#include <memory>
#include <string>

#include "engine/net/http_get.hpp"

namespace engine::net {

class HttpRequest {
 public:
  HttpRequest(std::string url, const HttpLimits& limits);
  // Calls off a request under way, without waiting for it.
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // The answer once it has come, else null. Main thread.
  const HttpAnswer* answer();
  // Waits up to limit for the answer (a build without threads makes the request here);
  // true once it has come.
  bool WaitFor(std::chrono::milliseconds limit);

  struct State;  // what the implementation shares with its request under way

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine::net
