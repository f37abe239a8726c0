#include "sdk/qm_tool_wechat.h"

#include <chrono>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/platform/settings_store.h"
#include "platforms/minigame/minigame_platform_stand_in.h"
#include "platforms/services_host/services_host_stand_in.h"
#include "sdk_test_support.h"

namespace {

using Reply = ServicesHostStandIn::Reply;

class QmToolWechatTest : public SdkTest {
 protected:
  QmToolWechatTest() {
    // The base constructor has just chosen the editor, so the platform has to be changed here,
    // before startUp creates the facade.
    Application::setPlatform(RuntimePlatform::WeChatMiniGame);
    MiniGamePlatform::install(&platform);
    SettingsStore::install(&store);
    // A fatal ASSERT cannot be used in a constructor, so a failed start is recorded and the test
    // goes on.
    EXPECT_TRUE(host.start());
    QmToolWechat::ST_ServerUrl = host.baseUrl();
  }
  ~QmToolWechatTest() override {
    // The destructor body runs while the members still exist, so the installed pointers are
    // withdrawn before platform and store are destroyed.
    QmToolWechat::ST_ServerUrl.clear();
    MiniGamePlatform::install(nullptr);
    SettingsStore::install(nullptr);
  }

  // Starts the SDK the way the first scene does and runs frames until common init.
  bool startUp() {
    GameObject::create("QmUtils")->addComponent<QmUtils>();
    // The sleep gives the host real time to answer while frames advance the game. The limit is
    // 3000 frames, which is 50 game seconds but at least 3 real ones, so a start that hangs ends
    // as a failed assertion.
    for (int i = 0; i < 3000 && !QmUtils::commonIsInit; ++i) {
      engine.frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return QmUtils::commonIsInit;
  }

  static std::string param(const ServicesHostStandIn::Request& r, const std::string& key) {
    const auto it = r.params.find(key);
    return it == r.params.end() ? "<none>" : it->second;
  }

  SettingsStore store;
  MiniGamePlatformStandIn platform;
  ServicesHostStandIn host;
  Log::Capture log;
};

TEST_F(QmToolWechatTest, FirstRunLogsInStoresTheUidAndSendsItWithTheConfigurationRequest) {
  host.setConfigReply({{"auto_video_interval", 3}, {"show_log_to_console", true}});
  ASSERT_TRUE(startUp());
  ASSERT_EQ(host.requests("login").size(), 1u);
  const auto login = host.requests("login")[0];
  EXPECT_EQ(param(login, "code"), platform.loginCode);
  // Compared as parsed JSON, so key order and spacing in the sent text do not matter.
  EXPECT_EQ(nlohmann::json::parse(param(login, "device_data")), platform.systemInfo);
  EXPECT_EQ(param(login, "uid"), "0");
  const auto config = host.requests("gconfig");
  ASSERT_EQ(config.size(), 1u);
  // The uid 42 is not in the store beforehand, so its presence here shows that the configuration
  // request waited for the login reply.
  EXPECT_EQ(config[0].query,
            "m=gconfig&pog=true&app_id=bikegame-minigame&channel=wechat&device_uid=0&uid=42"
            "&game_version=1.0.0");
  EXPECT_EQ(store.getInt("st_key_uid"), 42);
  EXPECT_EQ(QmUtils::getConfigIntValue("auto_video_interval", -1), 3);
  // The one-time login code never reaches the log.
  for (const std::string& line : log.texts()) EXPECT_EQ(line.find(platform.loginCode), std::string::npos) << line;
}

TEST_F(QmToolWechatTest, ALaterRunSkipsTheLoginAndSendsTheStoredUid) {
  store.setInt("st_key_uid", 42);
  ASSERT_TRUE(startUp());
  EXPECT_TRUE(host.requests("login").empty());
  EXPECT_EQ(std::count(platform.calls().begin(), platform.calls().end(), "login"), 0);
  ASSERT_EQ(host.requests("gconfig").size(), 1u);
  EXPECT_EQ(param(host.requests("gconfig")[0], "uid"), "42");
}

TEST_F(QmToolWechatTest, UnreachableHostStillReachesCommonInitWithTheLocalSection) {
  // Stopped after the fixture has taken the address, so the back end has a well-formed URL that
  // nobody answers.
  host.stop();
  ASSERT_TRUE(startUp());
  EXPECT_EQ(QmUtils::getConfigStrValue("video_pos_id", ""), "minigame-reward-video");
  EXPECT_EQ(store.getInt("st_key_uid", -1), -1);
}

TEST_F(QmToolWechatTest, FailedOrMalformedRepliesFallBackAndStillReachCommonInit) {
  const struct {
    Reply login;
    Reply config;
  } cases[] = {
      {Reply::Fail, Reply::Fail},
      {Reply::Malformed, Reply::Malformed},
      {Reply::MissingUid, Reply::Normal},
      {Reply::NotUtf8, Reply::NotUtf8},
  };
  for (const auto& c : cases) {
    // Without the reset commonIsInit would still be true from the previous case, and startUp would
    // return before running a frame.
    QmUtils::Reset();
    engine.clear();
    host.clearRequests();
    store.deleteAll();
    host.setLoginMode(c.login);
    host.setConfigMode(c.config);
    host.setConfigReply({{"video_pos_id", "from-host"}});
    ASSERT_TRUE(startUp());
    // The configuration is requested even when the login gave no usable uid.
    EXPECT_EQ(host.requests("gconfig").size(), 1u);
    EXPECT_FALSE(store.hasKey("st_key_uid"));
    // A reply without a uid spoils the login alone: in that case the host's configuration still
    // wins over the local section.
    const std::string expected = c.config == Reply::Normal ? "from-host" : "minigame-reward-video";
    EXPECT_EQ(QmUtils::getConfigStrValue("video_pos_id", ""), expected);
  }
}

TEST_F(QmToolWechatTest, ReportsCarryTheirQueriesAndEncodeEventKeys) {
  store.setInt("st_key_uid", 7);
  ASSERT_TRUE(startUp());
  QmUtils::qmTool->ReportLevel("complete", 7);
  QmUtils::qmTool->sendEvent("bike shop 关");
  // With a stored uid there is no login, so three requests means the configuration, the level
  // report and the event.
  for (int i = 0; i < 3000 && host.requests().size() < 3; ++i) {
    engine.frame(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::string common = "&pog=true&app_id=bikegame-minigame&channel=wechat&device_uid=0&uid=7&game_version=1.0.0";
  ASSERT_EQ(host.requests("rlevel").size(), 1u);
  EXPECT_EQ(host.requests("rlevel")[0].query, "m=rlevel&level_id=7&status=complete" + common);
  ASSERT_EQ(host.requests("revent").size(), 1u);
  // The space becomes "+", and 关 becomes its three UTF-8 bytes, E5 85 B3, percent-encoded.
  EXPECT_EQ(host.requests("revent")[0].query, "m=revent&event=bike+shop+%E5%85%B3" + common);
}

TEST_F(QmToolWechatTest, VibrationGoesToThePlatform) {
  QmToolWechat tool;
  tool.vibrate(VibrateType::Short);
  tool.vibrate(VibrateType::Long);
  EXPECT_EQ(platform.calls(), (std::vector<std::string>{"vibrateShort", "vibrateLong"}));
}

// The host must be compared as a whole: "127.0.0.1.evil.org" begins like a loopback address but is
// another host, so it needs https. The scheme is matched without regard to case.
TEST(QmToolWechatUrl, OnlyHttpsOrLoopbackAddressesEndingInGssAreAccepted) {
  const struct {
    const char* url;
    bool accepted;
  } cases[] = {
      {"https://services.example.org/api/gss?", true},
      {"HTTPS://services.example.org/gss?", true},
      {"http://127.0.0.1:8080/gss?", true},
      {"http://localhost/gss?", true},
      {"http://[::1]:8080/gss?", true},
      {"http://services.example.org/gss?", false},
      {"https://services.example.org/api", false},
      {"http://127.0.0.1.evil.org/gss?", false},
      // A user-info part hides the real host: libcurl connects to example.com.
      {"http://127.0.0.1:x@example.com/gss?", false},
      {"http://localhost@example.com/gss?", false},
      // The appended query would land in a fragment or after another query.
      {"https://services.example.org/#gss?", false},
      {"https://services.example.org/x?a=gss?", false},
      {"https:///gss?", false},
      {"ftp://services.example.org/gss?", false},
  };
  for (const auto& c : cases) EXPECT_EQ(QmToolWechat::isAcceptableServerUrl(c.url), c.accepted) << c.url;
}

}  // namespace
