// HttpRequest on a thread of its own that nobody waits for: when the request goes before
// its answer, the GET is called off and the thread ends by itself.
#include <future>
#include <optional>
#include <thread>

#include "engine/net/http_request.hpp"

namespace engine::net {

struct HttpRequest::State {
  CancelFlag cancel;
  std::future<HttpAnswer> pending;
  std::optional<HttpAnswer> answer;
};

HttpRequest::HttpRequest(std::string url, const HttpLimits& limits)
    : state_(std::make_shared<State>()) {
  std::promise<HttpAnswer> promise;
  state_->pending = promise.get_future();
  // The thread owns copies of all it reads, so it may outlive this request.
  std::thread([url = std::move(url), limits, state = state_,
               promise = std::move(promise)]() mutable {
    promise.set_value(HttpGet(url, limits, &state->cancel));
  }).detach();
}

HttpRequest::~HttpRequest() {
  state_->cancel.Cancel();
}

const HttpAnswer* HttpRequest::answer() {
  WaitFor(std::chrono::milliseconds(0));
  return state_->answer ? &*state_->answer : nullptr;
}

bool HttpRequest::WaitFor(std::chrono::milliseconds limit) {
  State& s = *state_;
  if (!s.answer && s.pending.wait_for(limit) == std::future_status::ready) {
    s.answer = s.pending.get();
  }
  return s.answer.has_value();
}

}  // namespace engine::net
