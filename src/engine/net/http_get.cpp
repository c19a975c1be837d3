/*
 * Runs one blocking GET from start to finish and turns every way it can end into an HttpAnswer.
 * HttpGet splits the address, sets up a client and makes the request while a Watchdog watches the
 * deadline and the cancel flag beside it. Two callbacks see the headers and then each piece of the
 * body, and may end the exchange early, leaving their verdict in the local answer and size flag.
 * The result is judged only after the Watchdog is gone, since an early end looks like a plain
 * client error.
 */
#include "engine/net/http_get.hpp"

#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace engine::net {
namespace {

using Clock = std::chrono::steady_clock;

struct Target {
  std::string origin;  // scheme://host[:port]
  std::string path;    // from the first "/" on
};

bool SplitUrl(std::string_view url, Target& out) {
  bool https = url.starts_with("https://");
  if (!https && !url.starts_with("http://")) return false;
  size_t hostStart = https ? 8 : 7;
  size_t slash = url.find('/', hostStart);
  // Without a slash the subtraction still gives a huge count, which substr cuts to the end of the
  // text.
  std::string_view host = url.substr(hostStart, slash - hostStart);
  if (host.empty() || host.find_first_of(" @\\") != std::string_view::npos) return false;
  out.origin = std::string(url.substr(0, slash));
  out.path = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
  // A space or line break here would break up the request line the path is sent in.
  return out.path.find_first_of(" \r\n") == std::string::npos;
}

HttpAnswer Failed(HttpAnswer::Outcome outcome, std::string error) {
  HttpAnswer answer;
  answer.outcome = outcome;
  answer.error = std::move(error);
  return answer;
}

#ifdef TILEFALL_NO_THREADS
// Without threads a timer signal stands in for the watchdog's thread: every kPoll it looks
// at the deadline and the cancel flag and, once either says so, shuts the client's socket
// down, which ends the exchange (a blocked read wakes to the end of the stream). One GET
// at a time: there is one thread.
class Watchdog {
 public:
  Watchdog(httplib::Client& client, Clock::time_point deadline, const CancelFlag* cancel) {
    // The handler reads these statics, so they are set before the timer is armed.
    sDeadline.store(deadline.time_since_epoch().count());
    sCancel.store(cancel);
    sSocket.store(-1);
    // Until the client creates its socket, the value stays -1 and the handler has nothing to shut
    // down.
    client.set_socket_options([](socket_t socket) { sSocket.store(socket); });
    struct sigaction action {};
    action.sa_handler = &Watchdog::Look;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &held_);
    itimerval every{};
    every.it_interval.tv_usec = every.it_value.tv_usec = kPoll.count();
    setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~Watchdog() {
    itimerval off{};
    // The timer stops before the old handler returns: a late SIGALRM under the default action
    // would end the process.
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &held_, nullptr);
    sSocket.store(-1);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  static constexpr std::chrono::microseconds kPoll{20'000};

  static void Look(int) {
    const CancelFlag* cancel = sCancel.load();
    bool stop = Clock::now().time_since_epoch().count() >= sDeadline.load() ||
                (cancel && cancel->cancelled());
    int socket = sSocket.load();
    // shutdown leaves the descriptor open, so closing it remains the client's job.
    if (stop && socket >= 0) shutdown(socket, SHUT_RDWR);
  }

  static inline std::atomic<Clock::rep> sDeadline{0};
  static inline std::atomic<const CancelFlag*> sCancel{nullptr};
  static inline std::atomic<int> sSocket{-1};
  struct sigaction held_ {};
};
#else
// Ends the client's exchange once the deadline passes or the fetch is called off: the
// client's own timeouts bound each read, not the whole exchange. A stop can come before
// the request is under way (while it connects), so it is repeated until the GET returns.
class Watchdog {
 public:
  Watchdog(httplib::Client& client, Clock::time_point deadline, const CancelFlag* cancel)
      : client_(client), deadline_(deadline), cancel_(cancel), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      // Setting the flag under the lock keeps the watcher from missing the wake between its check
      // and its sleep.
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  static constexpr std::chrono::milliseconds kPoll{20};

  bool cancelled() const { return cancel_ && cancel_->cancelled(); }

  void Watch() {
    std::unique_lock lock(mutex_);
    while (!done_) {
      Clock::time_point now = Clock::now();
      if (now >= deadline_ || cancelled()) client_.stop();
      Clock::time_point next = now + kPoll;
      // With no flag to poll, only the deadline matters: a 5000 ms limit means one sleep until
      // then, and 20 ms steps after it.
      if (!cancel_ && now < deadline_) next = deadline_;
      wake_.wait_until(lock, next, [this] { return done_; });
    }
  }

  httplib::Client& client_;
  const Clock::time_point deadline_;
  const CancelFlag* cancel_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;  // last: it starts once the rest is set
};
#endif

HttpAnswer FromError(httplib::Error error, bool pastDeadline) {
  using Outcome = HttpAnswer::Outcome;
  // The deadline is checked first because a stopped exchange can surface as some other error.
  if (pastDeadline || error == httplib::Error::ConnectionTimeout) {
    return Failed(Outcome::Timeout, "no answer in time");
  }
  return Failed(Outcome::NoConnection, "cannot reach the host (" + httplib::to_string(error) + ")");
}

}  // namespace

bool HttpsSupported() {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  return true;
#else
  return false;
#endif
}

HttpAnswer HttpGet(std::string_view url, const HttpLimits& limits, const CancelFlag* cancel) {
  Target target;
  if (!SplitUrl(url, target)) {
    return Failed(HttpAnswer::Outcome::BadUrl, "not an http:// or https:// address");
  }
  if (url.starts_with("https://") && !HttpsSupported()) {
    return Failed(HttpAnswer::Outcome::BadUrl, "this build has no TLS");
  }
  httplib::Client client(target.origin);
  if (!client.is_valid()) return Failed(HttpAnswer::Outcome::BadUrl, "not a usable address");
  // 5250 ms becomes 5 seconds and 250000 microseconds.
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limits.timeout);
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(limits.timeout - seconds);
  client.set_connection_timeout(seconds.count(), micros.count());
  client.set_read_timeout(seconds.count(), micros.count());
  client.set_write_timeout(seconds.count(), micros.count());
  client.set_follow_location(false);
  client.set_keep_alive(false);

  const Clock::time_point deadline = Clock::now() + limits.timeout;
  HttpAnswer answer;
  bool tooLarge = false;
  auto onHeaders = [&](const httplib::Response& response) {
    answer.status = response.status;
    if (answer.status != 200) return false;
    std::string length = response.get_header_value("Content-Length");
    uint64_t bytes = 0;
    // A missing length gives an error code here and passes; onBody still counts the bytes that
    // arrive.
    auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), bytes);
    tooLarge = ec == std::errc() && bytes > limits.maxBodyBytes;
    return !tooLarge;
  };
  auto onBody = [&](const char* data, size_t size) {
    // A body of exactly the limit is accepted.
    if (answer.body.size() + size > limits.maxBodyBytes) {
      tooLarge = true;
      return false;
    }
    answer.body.append(data, size);
    return Clock::now() < deadline;
  };
  // The lambda's scope ends the Watchdog as soon as Get returns, while the client it refers to
  // still exists.
  httplib::Result result = [&] {
    Watchdog watchdog(client, deadline, cancel);
    return client.Get(target.path, onHeaders, onBody);
  }();
  // Cancelling wins even over a complete answer.
  if (cancel && cancel->cancelled()) {
    return Failed(HttpAnswer::Outcome::Cancelled, "the fetch was called off");
  }
  if (tooLarge) {
    return Failed(HttpAnswer::Outcome::TooLarge,
                  "the body is larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
  }
  // This comes before the result check: on a 404 onHeaders ends the exchange, so the result is an
  // error too, yet the status is the real reason.
  if (answer.status != 0 && answer.status != 200) {
    return Failed(HttpAnswer::Outcome::HttpError, "HTTP status " + std::to_string(answer.status));
  }
  if (!result) return FromError(result.error(), Clock::now() >= deadline);
  answer.outcome = HttpAnswer::Outcome::Ok;
  return answer;
}

}  // namespace engine::net
