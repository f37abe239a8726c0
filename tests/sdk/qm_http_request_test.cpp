/*
 * Runs the HTTP request coroutines against a services host on this machine and checks the
 * callbacks and log lines they produce. A request only advances while engine frames run, so run()
 * starts the routine on a component and pumps frames until the test's condition holds. The last
 * test needs no network: it checks how URLs are cleaned before logging.
 */
#include "sdk/qm_http_request.h"

#include <chrono>
#include <thread>

#include "engine/core/game_object.h"
#include "platforms/services_host/services_host_stand_in.h"
#include "sdk_test_support.h"

namespace {

class QmHttpRequestTest : public SdkTest {
 protected:
  QmHttpRequestTest() {
    Application::setPlatform(RuntimePlatform::LinuxEditor);
    EXPECT_TRUE(host.start());
    owner = GameObject::create("Owner")->addComponent<Probe>();
  }
  struct Probe : Behaviour {};

  // Each frame is followed by a real 1 ms sleep, because the network needs wall-clock time that
  // simulated frames do not give. After 3000 frames it gives up silently, so the caller's own
  // checks must notice that nothing arrived.
  void run(Routine routine, const std::function<bool()>& done) {
    owner->startCoroutine(std::move(routine));
    for (int i = 0; i < 3000 && !done(); ++i) {
      engine.frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  ServicesHostStandIn host;
  Probe* owner = nullptr;
  Log::Capture log;
};

TEST_F(QmHttpRequestTest, GetReportsTheBodyToOnSuccess) {
  std::string body;
  const std::string url = host.baseUrl() + "m=revent";
  run(QmHttpRequest::GetRequest(url, HttpRequestCallBack([&](const std::string& b) { body = b; }, nullptr)),
      [&] { return !body.empty(); });
  EXPECT_EQ(body, R"({"code":0})");
  EXPECT_TRUE(log.contains("[QmCommon]:GetRequest #url=" + QmHttpRequest::loggableUrl(url)));
  EXPECT_TRUE(log.contains(R"([QmCommon]:GetRequest success result:{"code":0})"));
}

TEST_F(QmHttpRequestTest, UnreachableHostReportsANonEmptyErrorToOnFail) {
  const std::string url = host.baseUrl() + "m=gconfig";
  // The address is read while the host still runs; stopping it afterwards leaves nobody listening
  // there, so the connection fails.
  host.stop();
  std::string error;
  // A flag of its own ends the wait even if the error text is empty, and the check below then
  // catches the empty text.
  bool failed = false;
  run(QmHttpRequest::GetRequest(url, HttpRequestCallBack(nullptr,
                                                         [&](const std::string& e) {
                                                           error = e;
                                                           failed = true;
                                                         })),
      [&] { return failed; });
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(log.contains("[QmCommon]:GetRequest #url=" + QmHttpRequest::loggableUrl(url) + " #erro:" + error));
}

TEST_F(QmHttpRequestTest, WithoutACallbackOnlyTheLogLinesAppear) {
  const std::string url = host.baseUrl() + "m=rlevel";
  run(QmHttpRequest::GetRequest(url),
      [&] { return log.contains(R"([QmCommon]:GetRequest success result:{"code":0})"); });
  EXPECT_TRUE(log.contains(R"([QmCommon]:GetRequest success result:{"code":0})"));
}

TEST_F(QmHttpRequestTest, PostSendsTheForm) {
  std::string body;
  run(QmHttpRequest::PostRequest(host.baseUrl() + "m=revent", {{"k", "a b"}},
                                 HttpRequestCallBack([&](const std::string& b) { body = b; }, nullptr)),
      [&] { return !body.empty(); });
  EXPECT_EQ(body, R"({"code":0})");
  EXPECT_TRUE(log.contains(R"([QmCommon]:PostRequest success result:{"code":0})"));
}

TEST(QmHttpRequestLog, LoggedUrlsCarryNoLoginCodeAndNoPort) {
  // The value of code is masked up to the next "&", and only when code is the whole parameter
  // name, so zipcode=1 stays. Only a port after the host is removed: the colons inside [::1] and
  // u:pw must survive. Text that is not a URL comes back unchanged.
  const struct {
    const char* url;
    const char* logged;
  } cases[] = {
      {"https://h/gss?m=login&code=SECRET&uid=0", "https://h/gss?m=login&code=***&uid=0"},
      {"https://h/gss?code=S", "https://h/gss?code=***"},
      {"https://h/gss?m=revent&event=zipcode=1", "https://h/gss?m=revent&event=zipcode=1"},
      // The local services host listens on a new port every run.
      {"http://127.0.0.1:43079/gss?m=gconfig", "http://127.0.0.1/gss?m=gconfig"},
      {"http://[::1]:8080/gss?", "http://[::1]/gss?"},
      {"http://u:pw@h:81/gss?", "http://u:pw@h/gss?"},
      {"https://h:443", "https://h"},
      {"http://[::1]/gss?", "http://[::1]/gss?"},
      {"not a url", "not a url"},
  };
  for (const auto& c : cases) EXPECT_EQ(QmHttpRequest::loggableUrl(c.url), c.logged) << c.url;
}

}  // namespace
