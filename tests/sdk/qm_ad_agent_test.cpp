/*
 * Tests the ad agents for Android, debug and WeChat against scripted platforms that record calls
 * and let the test raise events. Each test starts the SDK with a JSON configuration, initialises
 * an agent from it, and then checks which calls reach the platform, which timers run and how a
 * rewarded-video callback is settled. Banner, icon and interstitial refreshes depend on timers
 * advanced by engine frames, while video outcomes are raised directly. Several tests put the ad
 * manager in front of an agent, because it keeps its own pending callback.
 */
#include <map>
#include <string>
#include <vector>

#include "engine/platform/java_bridge.h"
#include "engine/platform/minigame_platform.h"
#include "sdk/qm_ad_agent_debug.h"
#include "sdk/qm_ad_agent_native_android.h"
#include "sdk/qm_ad_agent_wechat.h"
#include "sdk/qm_ad_manager.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

struct JavaCall {
  std::string method;
  std::string text;  // the first text argument, if any
};

// Accepts the one class name the SDK uses and keeps each successful call in order.
class RecordingJava : public JavaBridge {
 public:
  bool hasClass(std::string_view className) const override { return className == QmConstant::JniClassName; }
  std::string callStatic(std::string_view, std::string_view method, const std::vector<JavaArg>& args) override {
    // Throws before recording, so a failed call does not show up in calls.
    if (method == failingMethod) throw JavaException("java.lang.IllegalStateException: " + failingMethod);
    JavaCall call{std::string(method), {}};
    // Keeps the first argument only when it is a string, which is where the agent passes its JSON;
    // otherwise text stays empty.
    if (!args.empty()) {
      if (const auto* s = std::get_if<std::string>(&args.front())) call.text = *s;
    }
    calls.push_back(call);
    return "";
  }
  std::vector<std::string> methods() const {
    std::vector<std::string> out;
    for (const JavaCall& c : calls) out.push_back(c.method);
    return out;
  }
  std::vector<JavaCall> calls;
  std::string failingMethod;  // throws like a Java exception
};

class AdAgentTest : public SdkTest {
 protected:
  AdAgentTest() { JavaBridge::install(&java); }
  // Runs before the java member is destroyed, so the global bridge never points at a dead
  // recorder.
  ~AdAgentTest() override { JavaBridge::install(nullptr); }

  // Brings an agent to the state the game uses it in: init, then the configuration. Clearing the
  // recorder last means a test sees only the calls it makes itself.
  std::unique_ptr<QmAdAgentNativeAndroid> makeAndroid(nlohmann::json config) {
    startSdk(std::move(config));
    auto agent = std::make_unique<QmAdAgentNativeAndroid>();
    agent->init();
    agent->initAdConfig();
    java.calls.clear();
    return agent;
  }

  // Counts the timers of the whole SDK, not just one agent's, so a forgotten timer shows up even
  // when the agent no longer holds its id.
  int runningTimers() const { return static_cast<int>(QmTimer::components().size()); }

  RecordingJava java;
};

// The switches mix JSON booleans with the texts "True" and "false", and both forms must be
// understood. A location without an entry has both ads on.
const nlohmann::json kSwitches = nlohmann::json::parse(R"([
  {"location": 2, "show_banner_ad": false, "show_intersitial_ad": true},
  {"location": 5, "show_banner_ad": "True", "show_intersitial_ad": "false"}
])");

TEST_F(AdAgentTest, PerLocationSwitchesDecideWhatShows) {
  auto agent = makeAndroid({{"ad_location_configs", kSwitches}, {"banner_refresh_time", 5}});
  ASSERT_EQ(agent->adConfigs().size(), 2u);

  agent->showBannerAd(QmAdParame(2, false));         // banner off here: hidden instead
  agent->showIntersititialAd(QmAdParame(5, false));  // interstitial off here
  agent->showIntersititialAd(QmAdParame(7, false));  // no entry: both on
  // Of the three requests, location 2 turns into a hide, location 5 sends nothing, and location 7
  // goes through.
  EXPECT_EQ(java.methods(), (std::vector<std::string>{"hideBanner", "showInterstitial"}));
  // -1 stands for no running refresh timer.
  EXPECT_EQ(agent->refreshBannerTimer(), -1);
}

TEST_F(AdAgentTest, SwitchedOffBannerAlsoStopsTheRunningRefresh) {
  auto agent = makeAndroid({{"ad_location_configs", kSwitches}, {"banner_refresh_time", 5}});
  // Location 1 has no entry, so its banner shows and starts the refresh that the next call must
  // stop.
  agent->showBannerAd(QmAdParame(1, false));
  ASSERT_NE(agent->refreshBannerTimer(), -1);
  agent->showBannerAd(QmAdParame(2, false));
  EXPECT_EQ(agent->refreshBannerTimer(), -1);
  EXPECT_EQ(runningTimers(), 0);
}

TEST_F(AdAgentTest, BannerRefreshSendsTimeRefreshAndKeepsOneTimer) {
  auto agent = makeAndroid({{"banner_refresh_time", 5}});
  agent->showBannerAd(QmAdParame(1, false));
  agent->showBannerAd(QmAdParame(1, false));
  EXPECT_EQ(runningTimers(), 1);

  // Five seconds are 300 frames at 60 per second; the extra frame keeps rounding in the summed
  // time from holding back the timer.
  engine.runFrames(301, 1.0 / 60.0);
  // Two direct shows plus one refresh. A second timer left over from the first show would have
  // added a fourth call.
  ASSERT_EQ(java.calls.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json sent = nlohmann::json::parse(java.calls[i].text);
    EXPECT_EQ(java.calls[i].method, "showBanner");
    // Only the call made by the timer is marked as a refresh, and it repeats the location of the
    // banner it renews.
    EXPECT_EQ(sent["isTimeRefresh"], i == 2) << i;
    EXPECT_EQ(sent["location"], 1);
  }
  agent->hideBannerAd();
  EXPECT_EQ(runningTimers(), 0);
}

TEST_F(AdAgentTest, BannerWithoutRefreshTimeShowsOnceAndCancelsTheOldTimer) {
  // Covers a refresh time of zero and, through the null entry, a configuration that lacks the key
  // altogether.
  for (const nlohmann::json& refresh : {nlohmann::json(0), nlohmann::json()}) {
    SCOPED_TRACE(refresh.dump());
    auto agent = makeAndroid({{"banner_refresh_time", 5}});
    agent->showBannerAd(QmAdParame(1, false));
    ASSERT_EQ(runningTimers(), 1);
    nlohmann::json config = nlohmann::json::object();
    if (!refresh.is_null()) config["banner_refresh_time"] = refresh;
    // Swaps the configuration under a live agent, which shows that the refresh time is read at
    // each show and not remembered from initAdConfig.
    QmUtils::qmTool = std::make_unique<FakeTool>(config);
    agent->showBannerAd(QmAdParame(1, false));
    EXPECT_EQ(runningTimers(), 0);
    EXPECT_EQ(agent->refreshBannerTimer(), -1);
    EXPECT_EQ(java.methods(), (std::vector<std::string>{"showBanner", "showBanner"}));
    java.calls.clear();
  }
}

TEST_F(AdAgentTest, NativeIconRefreshPeriodHasAFloorOfFourSeconds) {
  struct PeriodCase {
    int configured;
    float period;
    bool warned;
  };
  // A period below four seconds is not raised to four but replaced by 15, with a warning: 3 and 0
  // both give 15, while 4 is kept as it is.
  for (const PeriodCase c : {PeriodCase{3, 15.0f, true}, PeriodCase{4, 4.0f, false}, PeriodCase{0, 15.0f, true}}) {
    SCOPED_TRACE(c.configured);
    auto agent = makeAndroid({{"native_icon_refresh_time", c.configured}});
    Log::Capture log;
    QmAdParame param(nullptr, 0, 0, -1, -1);
    agent->showNativeIcon(param);
    // The timer is looked up by the id the agent holds, so this also proves that the id is
    // current.
    const TimerComponent* timer = QmTimer::GetTimer(agent->refreshIconTimer());
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->life, c.period);
    EXPECT_EQ(log.contains("[QmCommon]:悬浮ICON必须大于3秒，当前默认为15秒刷新"), c.warned);
    agent->hideNativeIcon();
  }
}

TEST_F(AdAgentTest, TwoNativeIconsInARowLeaveOneRefreshTimer) {
  auto agent = makeAndroid({{"native_icon_refresh_time", 4}});
  QmAdParame param(nullptr, 0, 0, -1, -1);
  agent->showNativeIcon(param);
  agent->showNativeIcon(param);
  EXPECT_EQ(runningTimers(), 1);
  // Four seconds are 240 frames, plus one against rounding. Two direct shows and one refresh make
  // three calls; a surviving first timer would make it four.
  engine.runFrames(241, 1.0 / 60.0);
  EXPECT_EQ(java.methods(), (std::vector<std::string>{"showNativeIcon", "showNativeIcon", "showNativeIcon"}));
  const nlohmann::json sent = nlohmann::json::parse(java.calls.back().text);
  // An icon without a parent still sends the key, with a JSON null as its value.
  EXPECT_TRUE(sent["parent"].is_null());
  agent->hideNativeIcon();
  EXPECT_EQ(runningTimers(), 0);
  EXPECT_EQ(java.calls.back().method, "hideNativeIcon");
}

// Entries are taken in order until one cannot be read. "yes" is not accepted as a switch, so
// location 1 stays, location 3 is never reached, and the steps after the switches are skipped as
// well.
TEST_F(AdAgentTest, MalformedSwitchEntryEndsInitAdConfigThere) {
  const nlohmann::json configs = nlohmann::json::parse(R"([
    {"location": 1, "show_banner_ad": true, "show_intersitial_ad": true},
    {"location": 2, "show_banner_ad": "yes", "show_intersitial_ad": true},
    {"location": 3, "show_banner_ad": true, "show_intersitial_ad": true}
  ])");
  startSdk({{"ad_location_configs", configs}, {"interval_time_show_cp", 30}});
  QmAdAgentNativeAndroid agent;
  agent.init();
  Log::Capture log;
  agent.initAdConfig();
  EXPECT_EQ(agent.adConfigs().size(), 1u);
  EXPECT_EQ(runningTimers(), 0);  // the timed interstitial did not start
  // The whole switch list is logged once, which lets a maintainer find the bad entry.
  EXPECT_EQ(log.count("ad_location_configs:" + configs.dump()), 1);
}

TEST_F(AdAgentTest, DuplicateLocationIsMalformed) {
  const nlohmann::json configs = nlohmann::json::parse(R"([
    {"location": 1, "show_banner_ad": true, "show_intersitial_ad": true},
    {"location": 1, "show_banner_ad": false, "show_intersitial_ad": true}
  ])");
  startSdk({{"ad_location_configs", configs}});
  QmAdAgentDebug agent;
  agent.initAdConfig();
  ASSERT_EQ(agent.adConfigs().size(), 1u);
  // The first entry for a location wins: its banner switch is still true after the second entry
  // was refused.
  EXPECT_TRUE(agent.adConfigs().at(1).show_banner_ad);
}

// The agent that owns the timer does not show the interstitial itself. When the timer fires, the
// request goes to the global ad manager, which passes it to whichever agent it holds.
TEST_F(AdAgentTest, TimedInterstitialGoesThroughTheManager) {
  startSdk({{"interval_time_show_cp", 2}});
  auto recording = std::make_unique<RecordingAgent>();
  // The manager takes ownership in the next line, so this plain pointer is the only way left to
  // read the recorded calls.
  RecordingAgent* seen = recording.get();
  QmUtils::adManager = std::make_unique<QmAdManager>(std::move(recording));
  QmAdAgentNativeAndroid timedSource;
  timedSource.init();
  timedSource.initAdConfig();
  engine.runFrames(121, 1.0 / 60.0);
  // "init" comes from handing the agent to the manager; the timed request follows after two
  // seconds with location 99999.
  EXPECT_EQ(seen->calls, (std::vector<std::string>{"init", "interstitial 99999"}));
}

TEST_F(AdAgentTest, AndroidWithoutJavaClassLogsAndCarriesOn) {
  // Replaces the fixture's recorder with no bridge at all, so every class lookup fails.
  JavaBridge::install(nullptr);
  startSdk({});
  QmAdAgentNativeAndroid agent;
  Log::Capture log;
  agent.init();
  agent.showIntersititialAd(QmAdParame(1, false));
  // rfind with position 0 tests for a prefix, since the rest of the line holds the exception's own
  // text.
  EXPECT_EQ(log.lines().front().text.rfind("[QmCommon]:erro JNI类没有找到！ #msg=", 0), 0u);
  EXPECT_EQ(log.lines().size(), 3u);  // switch line and the failed call
}

// Collects what a rewarded video reports. The callbacks capture this object's address, so it must
// outlive any manager or agent that may still call them.
struct VideoOutcome {
  int successes = 0;
  std::vector<std::string> failures;
  RewardVideoCallBack callBack() {
    return RewardVideoCallBack([this] { ++successes; }, [this](const std::string& r) { failures.push_back(r); });
  }
};

// The exception from the bridge is turned into a failure before the show call returns, and the
// pending callback is dropped. A success report that arrives afterwards therefore pays nothing.
TEST_F(AdAgentTest, AndroidVideoWhoseBridgeCallFailsReachesOnFailOnce) {
  startSdk({});
  QmAdManager manager(std::make_unique<QmAdAgentNativeAndroid>());
  java.failingMethod = "showVideo";
  VideoOutcome outcome;
  manager.showReardVideoAd(outcome.callBack());
  EXPECT_EQ(outcome.failures, std::vector<std::string>{"激励视频加载失败！"});
  EXPECT_FALSE(manager.hasPendingRewardVideo());
  manager.rewardVideoAdCallBack(R"({"code":1,"msg":""})");
  EXPECT_EQ(outcome.successes, 0);

  // With the bridge working, the Java side's report settles it.
  java.failingMethod.clear();
  // A fresh outcome keeps the second video's counts apart from the failed one's.
  VideoOutcome next;
  manager.showReardVideoAd(next.callBack());
  EXPECT_TRUE(next.failures.empty());
  manager.rewardVideoAdCallBack(R"({"code":1,"msg":""})");
  EXPECT_EQ(next.successes, 1);
}

// The debug agent has no ad to wait for, so it calls the success handler inside the show call. A
// show without a callback is accepted and grants nothing.
TEST_F(AdAgentTest, DebugGrantsRewardedVideoBeforeReturning) {
  startSdk({});
  QmAdAgentDebug agent;
  int successes = 0;
  agent.showReardVideo(RewardVideoCallBack([&] { ++successes; }, {}));
  EXPECT_EQ(successes, 1);
  agent.showReardVideo(std::nullopt);
  EXPECT_EQ(successes, 1);
}

// The debug agent ends its set-up when the switch list is missing, so no interstitial timer
// starts. An empty list is enough to let it go on, unlike on Android, where the timer also starts
// without the key.
TEST_F(AdAgentTest, DebugStopsBeforeTheTimedInterstitialWithoutSwitches) {
  startSdk({{"interval_time_show_cp", 1.5}});
  QmAdAgentDebug agent;
  agent.initAdConfig();
  EXPECT_EQ(runningTimers(), 0);

  startSdk({{"interval_time_show_cp", 1.5}, {"ad_location_configs", nlohmann::json::array()}});
  agent.initAdConfig();
  ASSERT_EQ(runningTimers(), 1);
  EXPECT_FLOAT_EQ(QmTimer::components().front().life, 1.5f);
}

// A rewarded-video ad whose events the test raises.
class ScriptedVideoAd : public MiniGameRewardedVideoAd {
 public:
  void onError(ErrorHandler h) override { error = std::move(h); }
  void onClose(CloseHandler h) override { close = std::move(h); }
  void onLoad(LoadHandler h) override { loaded = std::move(h); }
  // Answers inside the call, so the agent must cope with a result that arrives before show has
  // returned.
  void show(std::function<void()> success, std::function<void(const std::string&)> fail) override {
    if (showFails) {
      fail("no fill");
    } else {
      success();
    }
  }
  void load() override { ++loads; }

  ErrorHandler error;
  CloseHandler close;
  LoadHandler loaded;
  bool showFails = false;
  int loads = 0;
};

// Hands out one shared ad whatever id is asked for. Keeping it as a member lets a test raise
// events on the very object the agent registered its handlers with.
class ScriptedPlatform : public MiniGamePlatform {
 public:
  void initSdk(std::function<void(int)> done) override { done(0); }
  nlohmann::json getSystemInfoSync() override { return nlohmann::json::object(); }
  void login(std::function<void(const std::string&)>, std::function<void(const std::string&)>) override {}
  void vibrateShort() override {}
  void vibrateLong() override {}
  std::shared_ptr<MiniGameRewardedVideoAd> createRewardedVideoAd(const std::string& id) override {
    adUnitId = id;
    return ad;
  }
  std::shared_ptr<ScriptedVideoAd> ad = std::make_shared<ScriptedVideoAd>();
  std::string adUnitId;
};

class WechatAgentTest : public SdkTest {
 protected:
  WechatAgentTest() { MiniGamePlatform::install(&platform); }
  // Uninstalls the platform before the member behind the pointer is destroyed.
  ~WechatAgentTest() override { MiniGamePlatform::install(nullptr); }

  ScriptedPlatform platform;
  int successes = 0;
  std::vector<std::string> failures;
  RewardVideoCallBack callBack() {
    return RewardVideoCallBack([this] { ++successes; }, [this](const std::string& r) { failures.push_back(r); });
  }
};

TEST_F(WechatAgentTest, EarlyCloseFailsOnceAndLaterEventsFindNothing) {
  startSdk({{"video_pos_id", "unit-7"}});
  QmAdAgentWechat agent;
  agent.initAdConfig();
  EXPECT_EQ(platform.adUnitId, "unit-7");

  agent.showReardVideo(callBack());
  // false means the video was closed before its end. That settles the callback as failed and
  // clears it, so the error raised next has nobody left to tell and the list keeps one entry.
  platform.ad->close(false);
  platform.ad->error("late error");
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(failures, std::vector<std::string>{"播放完整激励视频才能获取到奖励！"});
}

TEST_F(WechatAgentTest, OutcomesSettleThePendingCallBack) {
  startSdk({});
  QmAdAgentWechat agent;
  agent.initAdConfig();

  // Each show hands over a new callback, and all of them report to the same counters, so the
  // totals grow from step to step.
  agent.showReardVideo(callBack());
  platform.ad->close(true);
  EXPECT_EQ(successes, 1);

  agent.showReardVideo(callBack());
  platform.ad->error("broken");
  EXPECT_EQ(failures, std::vector<std::string>{"激励视频加载异常！"});

  platform.ad->showFails = true;
  agent.showReardVideo(callBack());
  // A refused show makes the agent request another load, exactly one here, while the waiting
  // caller is still told that this video failed.
  EXPECT_EQ(platform.ad->loads, 1);
  EXPECT_EQ(failures.back(), "激励视频加载失败！");
  EXPECT_FALSE(agent.hasPendingCallBack());
}

TEST_F(WechatAgentTest, ThroughTheManagerAVideoIsPaidOnceAndOnlyForItself) {
  startSdk({});
  QmAdManager manager(std::make_unique<QmAdAgentWechat>());
  manager.initAdConfig();

  manager.showReardVideoAd(callBack());
  platform.ad->close(true);
  // A stray report through the facade finds the callback settled.
  manager.rewardVideoAdCallBack(R"({"code":1,"msg":""})");
  EXPECT_EQ(successes, 1);
  EXPECT_FALSE(manager.hasPendingRewardVideo());

  // A stale callback is not paid by the automatic end-of-level video.
  manager.showReardVideoAd(callBack());
  // A show without a callback replaces the one still waiting. When this second video finishes, the
  // first caller is told neither success nor failure, and the count stays at 1.
  manager.showReardVideoAd();
  platform.ad->close(true);
  manager.rewardVideoAdCallBack(R"({"code":1,"msg":""})");
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(failures.empty());
}

// The video ad is created in initAdConfig. Without that step there is nothing to show, so the
// caller gets the load failure immediately instead of waiting for an event that cannot come.
TEST_F(WechatAgentTest, VideoBeforeSetUpFailsAtOnce) {
  startSdk({});
  QmAdAgentWechat agent;
  agent.showReardVideo(callBack());
  EXPECT_EQ(failures, std::vector<std::string>{"激励视频加载失败！"});
}

}  // namespace
