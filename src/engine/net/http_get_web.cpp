#include "engine/net/http_get.hpp"

namespace engine::net {

// A page cannot wait for the network: the browser's fetch answers later, through
// HttpRequest.
HttpAnswer HttpGet(std::string_view, const HttpLimits&, const CancelFlag*) {
  HttpAnswer answer;
  answer.outcome = HttpAnswer::Outcome::NoConnection;
  answer.error = "a page cannot wait for an answer";
  return answer;
}

bool HttpsSupported() {
  return true;
}

}  // namespace engine::net
