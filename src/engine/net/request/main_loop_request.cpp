// HttpRequest without threads: the blocking GET is a job of the main-loop work queue,
// made after the frame that started it, or at once when the answer is waited for.
#include <optional>

#include "engine/core/main_loop_work.hpp"
#include "engine/net/http_request.hpp"

namespace engine::net {

struct HttpRequest::State {
  MainLoopWork::Id job = 0;
  std::optional<HttpAnswer> answer;
};

HttpRequest::HttpRequest(std::string url, const HttpLimits& limits)
    : state_(std::make_shared<State>()) {
  state_->job = MainLoopWork::Shared().Post([url = std::move(url), limits, state = state_.get()] {
    state->answer = HttpGet(url, limits);
    return MainLoopWork::Step::Done;
  });
}

HttpRequest::~HttpRequest() {
  MainLoopWork::Shared().Cancel(state_->job);
}

const HttpAnswer* HttpRequest::answer() {
  return state_->answer ? &*state_->answer : nullptr;
}

bool HttpRequest::WaitFor(std::chrono::milliseconds) {
  MainLoopWork::Shared().Finish(state_->job);
  return state_->answer.has_value();
}

}  // namespace engine::net
