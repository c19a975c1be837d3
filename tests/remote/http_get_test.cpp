// The bounded GET against a real server: what comes back, and every way it is refused.
#include "engine/net/http_get.hpp"

#include <gtest/gtest.h>

#include "remote/config_server.hpp"
#include "remote/drip_server.hpp"

namespace {

using engine::net::HttpAnswer;
using engine::net::HttpGet;
using engine::net::HttpLimits;
using remote_test::ConfigServer;
using remote_test::Reply;
using std::chrono::milliseconds;

// 400 milliseconds for the whole exchange and 1024 bytes of body; the replies below are sized
// around these two numbers.
constexpr HttpLimits kLimits{milliseconds(400), 1024};

// The body in reply is both what the server sends and what an Ok answer must return.
struct Case {
  const char* name;
  Reply reply;
  HttpAnswer::Outcome outcome;
};

class HttpGetAnswers : public ::testing::TestWithParam<Case> {};

// A refused answer must carry an error text and no body, so a caller cannot mistake part of a
// reply for a whole one.
TEST_P(HttpGetAnswers, ComeBackWithinTheLimitsOrAreRefused) {
  ConfigServer server;
  const Case& c = GetParam();
  server.Set("/config", c.reply);
  HttpAnswer answer = HttpGet(server.Url("/config"), kLimits);
  EXPECT_EQ(answer.outcome, c.outcome) << answer.error;
  if (c.outcome == HttpAnswer::Outcome::Ok) {
    EXPECT_EQ(answer.body, c.reply.body);
  } else {
    EXPECT_TRUE(answer.body.empty());
    EXPECT_FALSE(answer.error.empty());
  }
}

// The limit is inclusive: 1024 bytes pass and 1025 are refused.
const std::string kFull(1024, 'x');
const std::string kOver(1025, 'x');

// The chunked replies announce no length, so an oversized one shows only as it arrives: 1025 bytes
// come as four pieces of 256 and one of a single byte. The slow reply waits 1500 ms against a
// limit of 400. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    All, HttpGetAnswers,
    ::testing::Values(
        Case{"Ok", {200, R"({"a":1})"}, HttpAnswer::Outcome::Ok},
        Case{"ExactlyTheLimit", {200, kFull}, HttpAnswer::Outcome::Ok},
        Case{"ChunkedExactlyTheLimit", {200, kFull, {}, true}, HttpAnswer::Outcome::Ok},
        Case{"OneByteOverWithLength", {200, kOver}, HttpAnswer::Outcome::TooLarge},
        Case{"OneByteOverChunked", {200, kOver, {}, true}, HttpAnswer::Outcome::TooLarge},
        Case{"NotFound", {404, "gone"}, HttpAnswer::Outcome::HttpError},
        Case{"ServerError", {500, "{}"}, HttpAnswer::Outcome::HttpError},
        Case{
            "SlowerThanTheTimeout", {200, "{}", milliseconds(1500)}, HttpAnswer::Outcome::Timeout}),
    [](const auto& info) { return std::string(info.param.name); });

// The target would answer 200, so a followed redirect would show both as an Ok outcome and in the
// request count.
TEST(HttpGetRedirect, IsNotFollowedSoTheOtherPathIsNeverAsked) {
  ConfigServer server;
  server.Set("/moved", {302, "", {}, false, server.Url("/elsewhere")});
  server.Set("/elsewhere", {200, R"({"a":1})"});
  HttpAnswer answer = HttpGet(server.Url("/moved"), kLimits);
  EXPECT_EQ(answer.outcome, HttpAnswer::Outcome::HttpError);
  EXPECT_EQ(server.Requests("/elsewhere"), 0);
}

// Covers other schemes, a missing host or scheme, a user name before the host, and a space in the
// path.
TEST(HttpGetAddress, OnlyHttpAndHttpsAddressesAreAsked) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://", "127.0.0.1:80/x",
                          "http://user@127.0.0.1/x", "http://127.0.0.1/a b", ""}) {
    EXPECT_EQ(HttpGet(url, kLimits).outcome, HttpAnswer::Outcome::BadUrl) << url;
  }
}

TEST(HttpGetAddress, AClosedPortOrAPlainServerAskedForTlsIsNoConnection) {
  int port = 0;
  {
    ConfigServer server;  // a port that was free a moment ago, closed again
    port = server.port();
  }
  std::string closed = "http://127.0.0.1:" + std::to_string(port) + "/config";
  EXPECT_EQ(HttpGet(closed, kLimits).outcome, HttpAnswer::Outcome::NoConnection);

  ConfigServer plain;
  plain.Set("/config", {200, R"({"a":1})"});
  std::string tls = "https://127.0.0.1:" + std::to_string(plain.port()) + "/config";
  HttpAnswer answer = HttpGet(tls, kLimits);
  // Only failure is required, since a TLS handshake with a plain server can break in more than one
  // way.
  EXPECT_NE(answer.outcome, HttpAnswer::Outcome::Ok);
  EXPECT_TRUE(answer.body.empty());
}

// Every read sees a byte, yet the headers take seconds: the limit holds for the whole
// exchange, not for each read.
TEST(HttpGetDeadline, HoldsForHeadersThatComeOneByteAtATime) {
  // The reply is over 100 bytes, so at 100 ms each it takes more than ten seconds, against a limit
  // of 400 ms.
  remote_test::DripServer server(milliseconds(100));
  auto start = std::chrono::steady_clock::now();
  HttpAnswer answer = HttpGet(server.Url(), kLimits);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(answer.outcome, HttpAnswer::Outcome::Timeout) << answer.error;
  // The 600 ms on top allow for a busy machine, and one second is still far below the full reply.
  EXPECT_LT(took, kLimits.timeout + milliseconds(600));
}

// A fetch that is called off ends at once, long before its limit.
TEST(HttpGetDeadline, ACalledOffFetchEndsAtOnce) {
  remote_test::DripServer server(milliseconds(100));
  engine::net::CancelFlag cancel;
  // With 30 seconds allowed and a reply of over ten, an end within two seconds can only come from
  // the cancel.
  const HttpLimits patient{std::chrono::seconds(30), 1024};
  // HttpGet blocks this thread, so the cancel has to come from another one.
  std::thread caller([&] {
    std::this_thread::sleep_for(milliseconds(200));
    cancel.Cancel();
  });
  auto start = std::chrono::steady_clock::now();
  HttpAnswer answer = HttpGet(server.Url(), patient, &cancel);
  auto took = std::chrono::steady_clock::now() - start;
  // Joined before cancel goes out of scope, as the thread refers to it.
  caller.join();
  EXPECT_EQ(answer.outcome, HttpAnswer::Outcome::Cancelled) << answer.error;
  EXPECT_LT(took, std::chrono::seconds(2));
}

}  // namespace
