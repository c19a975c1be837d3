#pragma once
// One bounded HTTP or HTTPS GET. Blocking: call it on a worker thread. The whole exchange
// (connecting, the status line, the headers and the body) is bounded by one deadline and
// the body by a size; redirects are not followed, so the answer comes from the host that
// was asked.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::net {

struct HttpLimits {
  std::chrono::milliseconds timeout{5000};
  size_t maxBodyBytes = 1 << 20;
};

struct HttpAnswer {
  enum class Outcome { Ok, BadUrl, NoConnection, Timeout, TooLarge, HttpError, Cancelled };
  Outcome outcome = Outcome::NoConnection;
  int status = 0;  // the HTTP status when one came back
  std::string body;
  std::string error;  // a short reason for every outcome but Ok
};

// Set from any thread to end a GET under way (it then answers Cancelled).
class CancelFlag {
 public:
  void Cancel() { cancelled_.store(true); }
  bool cancelled() const { return cancelled_.load(); }

 private:
  std::atomic<bool> cancelled_{false};
};

// "http://host[:port]/path" or "https://..."; any other text is a BadUrl.
HttpAnswer HttpGet(std::string_view url, const HttpLimits& limits,
                   const CancelFlag* cancel = nullptr);

// Whether this build can fetch "https://" addresses.
bool HttpsSupported();

}  // namespace engine::net
