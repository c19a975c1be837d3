// HttpRequest in the browser: the page's fetch, with the bounds of HttpGet. The whole
// exchange must end within the timeout, a body over the size limit is dropped as soon as
// its length is known, and a redirect is answered as it came, never followed. The answer
// is read from the page when asked for; the page cannot wait for it.
#include <emscripten.h>

#include <optional>
#include <string>

#include "engine/net/http_request.hpp"

namespace engine::net {
namespace {

using Outcome = HttpAnswer::Outcome;
static_assert(static_cast<int>(Outcome::Ok) == 0 && static_cast<int>(Outcome::NoConnection) == 2 &&
              static_cast<int>(Outcome::Timeout) == 3 && static_cast<int>(Outcome::TooLarge) == 4 &&
              static_cast<int>(Outcome::HttpError) == 5);

// Starts the fetch of request `id`; its answer waits in Module.tilefallFetches[id].
EM_JS(void, tilefall_fetch_start, (int id, const char* address, int timeoutMs, double maxBytes), {
  var table = Module.tilefallFetches || (Module.tilefallFetches = {});
  var entry = table[id] = {done : false, outcome : 2, status : 0, body : null, error : ""};
  var controller = new AbortController();
  var timer = 0;
  var finish = function(outcome, error, status, body) {
    if (entry.done) return;
    clearTimeout(timer);
    entry.done = true;
    entry.outcome = outcome;
    entry.error = error;
    entry.status = status || 0;
    entry.body = body || new Uint8Array(0);
    if (outcome != 0) controller.abort();
  };
  entry.abort = function() {
    finish(6, 'the fetch was called off');
  };
  timer = setTimeout(
      function() { finish(3, 'no answer in time'); }, timeoutMs);
  var url = UTF8ToString(address);
  var read = async function(response) {
    if (response.type == 'opaqueredirect') return finish(5, 'a redirect, not followed', 0);
    if (response.status != 200) return finish(5, 'HTTP status ' + response.status, response.status);
    var tooLarge = 'the body is larger than ' + maxBytes + ' bytes';
    var length = Number(response.headers.get('Content-Length'));
    if (length > maxBytes) return finish(4, tooLarge, response.status);
    var reader = response.body.getReader();
    var parts = [];
    var total = 0;
    for (;;) {
      var part = await reader.read();
      if (entry.done) return;
      if (part.done) break;
      total += part.value.length;
      if (total > maxBytes) return finish(4, tooLarge, response.status);
      parts.push(part.value);
    }
    var body = new Uint8Array(total);
    var at = 0;
    parts.forEach(function(p) {
      body.set(p, at);
      at += p.length;
    });
    finish(0, "", response.status, body);
  };
  fetch(url,
        {redirect : 'manual', signal : controller.signal, cache : 'no-store', credentials : 'omit'})
      .then(read)
      .catch(function(e) { finish(2, 'cannot reach the host (' + e + ')'); });
});

// -1 while under way, else the outcome; the status and the body's size go to the pointers.
EM_JS(int, tilefall_fetch_poll, (int id, int* status, double* size), {
  var entry = (Module.tilefallFetches || {})[id];
  if (!entry || !entry.done) return -1;
  HEAP32[status >> 2] = entry.status;
  HEAPF64[size >> 3] = entry.body.length;
  return entry.outcome;
});

// Copies the answer's body and its error text (NUL-terminated, at most errorSize bytes),
// then forgets the request.
EM_JS(void, tilefall_fetch_take, (int id, char* body, char* error, int errorSize), {
  var entry = Module.tilefallFetches[id];
  HEAPU8.set(entry.body, body);
  stringToUTF8(entry.error, error, errorSize);
  delete Module.tilefallFetches[id];
});

// Calls off a request under way and forgets it.
EM_JS(void, tilefall_fetch_drop, (int id), {
  var entry = (Module.tilefallFetches || {})[id];
  if (!entry) return;
  if (entry.abort) entry.abort();
  delete Module.tilefallFetches[id];
});

int nextId = 1;

}  // namespace

struct HttpRequest::State {
  int id = 0;
  std::optional<HttpAnswer> answer;
};

HttpRequest::HttpRequest(std::string url, const HttpLimits& limits)
    : state_(std::make_shared<State>()) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    state_->answer = HttpAnswer{Outcome::BadUrl, 0, {}, "not an http:// or https:// address"};
    return;
  }
  state_->id = nextId++;
  tilefall_fetch_start(state_->id, url.c_str(), static_cast<int>(limits.timeout.count()),
                       static_cast<double>(limits.maxBodyBytes));
}

HttpRequest::~HttpRequest() {
  if (!state_->answer && state_->id) tilefall_fetch_drop(state_->id);
}

const HttpAnswer* HttpRequest::answer() {
  if (!state_->answer && state_->id) {
    int status = 0;
    double size = 0;
    int outcome = tilefall_fetch_poll(state_->id, &status, &size);
    if (outcome >= 0) {
      HttpAnswer& a = state_->answer.emplace();
      a.outcome = static_cast<Outcome>(outcome);
      a.status = status;
      a.body.resize(static_cast<size_t>(size));
      char error[256] = {};
      tilefall_fetch_take(state_->id, a.body.data(), error, sizeof error);
      a.error = error;
    }
  }
  return state_->answer ? &*state_->answer : nullptr;
}

// The page cannot wait: whatever has come by now.
bool HttpRequest::WaitFor(std::chrono::milliseconds) {
  return answer() != nullptr;
}

}  // namespace engine::net
