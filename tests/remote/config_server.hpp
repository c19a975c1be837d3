#pragma once
// A real HTTP server on 127.0.0.1 at a port the system picks, answering on its own
// thread. Each path answers with the reply set for it (404 for any other), after an
// optional delay; every request is counted by path.
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace remote_test {

struct Reply {
  Reply(int status = 200, std::string body = {},
        std::chrono::milliseconds delay = std::chrono::milliseconds(0), bool chunked = false,
        std::string location = {})
      : status(status),
        body(std::move(body)),
        delay(delay),
        chunked(chunked),
        location(std::move(location)) {}

  int status;
  std::string body;
  std::chrono::milliseconds delay;
  bool chunked;          // sent without a Content-Length, in pieces
  std::string location;  // a Location header (for redirects)
};

class ConfigServer {
 public:
  ConfigServer() {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      Answer(request, response);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the loop runs would be missed, and the loop would never end.
    while (!server_.is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ConfigServer() {
    server_.stop();
    thread_.join();
  }
  ConfigServer(const ConfigServer&) = delete;
  ConfigServer& operator=(const ConfigServer&) = delete;

  void Set(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
  }
  int Requests(const std::string& path) {
    std::lock_guard lock(mutex_);
    return requests_[path];
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }

 private:
  void Answer(const httplib::Request& request, httplib::Response& response) {
    Reply reply;
    {
      std::lock_guard lock(mutex_);
      ++requests_[request.path];
      auto found = replies_.find(request.path);
      reply = found == replies_.end() ? Reply{404, "not here"} : found->second;
    }
    std::this_thread::sleep_for(reply.delay);
    response.status = reply.status;
    if (!reply.location.empty()) response.set_header("Location", reply.location);
    if (!reply.chunked) {
      response.set_content(reply.body, "application/json");
      return;
    }
    response.set_chunked_content_provider(
        "application/json", [body = reply.body](size_t offset, httplib::DataSink& sink) {
          constexpr size_t kPiece = 256;
          if (offset < body.size()) {
            sink.write(body.data() + offset, std::min(kPiece, body.size() - offset));
          } else {
            sink.done();
          }
          return true;
        });
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, int> requests_;
};

}  // namespace remote_test
