#pragma once
// A server on 127.0.0.1 that accepts connections and answers each one with a valid HTTP
// reply sent one byte at a time, a pause between bytes: every read sees progress, but the
// status line and headers alone take longer than any fetch may. Stops at once when it goes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace remote_test {

class DripServer {
 public:
  explicit DripServer(std::chrono::milliseconds pause) : pause_(pause) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~DripServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  DripServer(const DripServer&) = delete;
  DripServer& operator=(const DripServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
  int accepted() const { return accepted_; }

 private:
  static constexpr const char* kReply =
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nX-Padding: "
      "................................................................\r\n"
      "Content-Length: 2\r\n\r\n{}";

  // One connection at a time, the reply dripped until it is sent or the server stops.
  void Serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 10) <= 0) continue;
      int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      ++accepted_;
      for (const char* c = kReply; *c && !stop_; ++c) {
        if (send(client, c, 1, MSG_NOSIGNAL) != 1) break;
        for (auto waited = std::chrono::milliseconds(0); waited < pause_ && !stop_;
             waited += std::chrono::milliseconds(10)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      }
      close(client);
    }
  }

  std::chrono::milliseconds pause_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

}  // namespace remote_test
