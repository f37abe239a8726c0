/*
 * Sends web requests to a host the test itself starts and checks how each one ends: in a later
 * engine frame, in a lockstep call that needs no frame, or with the engine's own end. A test
 * builds a request, calls send, drives it to completion and then reads error, where an empty text
 * means success. The form encoding cases need neither host nor engine.
 */
#include "engine/platform/web_request.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "platforms/services_host/services_host_stand_in.h"

namespace {

// Runs frames until `done` holds; bounded by a frame count, not by time.
template <class Pred>
bool runUntil(Engine& engine, Pred done, int maxFrames = 3000) {
  // The condition is tested before each frame, so one that already holds runs no frame.
  for (int i = 0; i < maxFrames && !done(); ++i) {
    engine.frame(1.0 / 60.0);
    // The 1/60 s step is only simulated; this sleep gives the network real time, at least three
    // seconds over 3000 frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Space becomes a plus, so a literal plus must become %2B. A character outside ASCII is escaped
// byte by byte, here three UTF-8 bytes.
TEST(WebRequestForm, EncodesLikeAWebForm) {
  const struct {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"abcXYZ019", "abcXYZ019"},         {"-_.!*()", "-_.!*()"},   {"a b", "a+b"},
      {"a&b=c?d/e", "a%26b%3Dc%3Fd%2Fe"}, {"~'+%", "%7E%27%2B%25"}, {"关", "%E5%85%B3"},
      {"{\"k\":1}", "%7B%22k%22%3A1%7D"},
  };
  for (const auto& c : cases) EXPECT_EQ(WebRequest::formEncode(c.text), c.encoded) << c.text;
  // Keys are encoded like values; otherwise the ampersand in "x&y" would read as a separator
  // between pairs.
  EXPECT_EQ(WebRequest::encodeForm({{"name", "a b"}, {"x&y", "1"}}), "name=a+b&x%26y=1");
}

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.start()); }
  // Declared before the engine, so it is destroyed after it and outlives requests still running at
  // the end of a test.
  ServicesHostStandIn host;
  Engine engine;
};

TEST_F(WebRequestTest, GetCompletesInALaterFrameWithTheBody) {
  auto request = WebRequest::get(host.baseUrl() + "m=revent&event=x");
  request->send();
  EXPECT_FALSE(request->isDone());
  ASSERT_TRUE(runUntil(engine, [&] { return request->isDone(); }));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), R"({"code":0})");
}

TEST_F(WebRequestTest, HttpErrorStatusIsAFailureWithTheBodyKept) {
  host.setReportMode(ServicesHostStandIn::Reply::Fail);
  auto request = WebRequest::get(host.baseUrl() + "m=rlevel");
  request->send();
  ASSERT_TRUE(runUntil(engine, [&] { return request->isDone(); }));
  EXPECT_EQ(request->error(), "HTTP 500");
  EXPECT_NE(request->text().find("stand-in failure"), std::string::npos);
}

TEST_F(WebRequestTest, UnreachableHostFailsWithAnErrorText) {
  // Read the URL while the host is still up, then stop it.
  const std::string url = host.baseUrl() + "m=gconfig";
  host.stop();
  auto request = WebRequest::get(url);
  request->send();
  ASSERT_TRUE(runUntil(engine, [&] { return request->isDone(); }));
  EXPECT_FALSE(request->error().empty());
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsUrlsAreSent) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x", ""}) {
    auto request = WebRequest::get(url);
    request->send();
    // No frame has run: send itself must refuse the URL and set the error.
    EXPECT_TRUE(request->isDone()) << url;
    EXPECT_NE(request->error(), "") << url;
  }
}

TEST_F(WebRequestTest, RoutinesAwaitARequest) {
  struct Fetcher : Behaviour {
    std::string url;
    std::string result;
    Routine fetch() {
      auto request = WebRequest::get(url);
      request->send();
      WaitUntilDone done{request};  // named: GCC 12 mishandles a braced temporary here
      co_await done;
      // A failure also leaves a non-empty result, so the wait below ends at once and the
      // comparison shows it.
      result = request->error().empty() ? request->text() : "failed";
    }
  };
  auto* fetcher = GameObject::create("Fetcher")->addComponent<Fetcher>();
  fetcher->url = host.baseUrl() + "m=login";
  fetcher->startCoroutine(fetcher->fetch());
  ASSERT_TRUE(runUntil(engine, [&] { return !fetcher->result.empty(); }));
  EXPECT_EQ(fetcher->result, R"({"uid":42})");
}

TEST_F(WebRequestTest, LockstepCompletesEveryRequestInFlightWithoutAFrame) {
  WebRequestSystem::completeInFlight();  // nothing in flight, no system yet: nothing to do
  auto config = WebRequest::get(host.baseUrl() + "m=gconfig");
  auto login = WebRequest::get(host.baseUrl() + "m=login");
  config->send();
  login->send();
  WebRequestSystem::completeInFlight();
  ASSERT_TRUE(config->isDone());
  ASSERT_TRUE(login->isDone());
  EXPECT_EQ(login->text(), R"({"uid":42})");
  EXPECT_EQ(WebRequestSystem::current().inFlight(), 0u);
}

TEST_F(WebRequestTest, LockstepEndsASilentPeerByTheRequestsOwnTimeOut) {
  // A listening socket that never answers: the connection is made, no reply comes.
  const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(silent, 0);
  // The port stays 0, so bind picks a free one and getsockname reads it back for the URL.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // The kernel completes connections to a listening socket without accept, so only the wait for a
  // reply can run out.
  ASSERT_EQ(::listen(silent, 4), 0);
  ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
  WebRequestDef def;
  def.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/gss?m=gconfig";
  def.timeoutMs = 200;
  auto request = std::make_shared<WebRequest>(def);
  request->send();
  WebRequestSystem::completeInFlight();
  EXPECT_TRUE(request->isDone());
  // Matches both "Timeout" and "timeout".
  EXPECT_NE(request->error().find("imeout"), std::string::npos) << request->error();
  ::close(silent);
}

TEST(WebRequestEngine, RequestsStillRunningWhenTheEngineEndsAreAborted) {
  ServicesHostStandIn host;
  ASSERT_TRUE(host.start());
  // Held outside the block so the request can still be read after the engine is gone.
  std::shared_ptr<WebRequest> request;
  {
    Engine engine;
    request = WebRequest::get(host.baseUrl() + "m=gconfig");
    request->send();
  }
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "request aborted");
}

}  // namespace
