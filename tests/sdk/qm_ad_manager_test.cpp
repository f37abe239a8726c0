/*
 * Checks which ad requests the manager lets through to its back end and how it settles reward
 * callbacks. Each test starts the SDK with a configuration and then builds a manager around a back
 * end that records its calls, so the recorded strings show what got through. The launch clock is
 * set by hand, while delayed ads need engine frames to come due. The reward tests pass a callback
 * along with a video request, feed in JSON reports and check who is paid and whether a request
 * stays pending.
 */
#include "sdk/qm_ad_manager.h"

#include "tests/sdk/sdk_test_support.h"

namespace {

class QmAdManagerTest : public SdkTest {
 protected:
  // Takes a raw pointer to the back end before its ownership moves into the manager, so tests can
  // still read the recorded calls. Whatever was recorded during construction is cleared, which
  // leaves only the test's own requests. A second call destroys the previous manager, so older
  // references to it go stale.
  QmAdManager& makeManager() {
    auto agent = std::make_unique<RecordingAgent>();
    agent_ = agent.get();
    manager_ = std::make_unique<QmAdManager>(std::move(agent));
    agent_->calls.clear();
    return *manager_;
  }

  RecordingAgent* agent_ = nullptr;
  std::unique_ptr<QmAdManager> manager_;
};

TEST_F(QmAdManagerTest, GracePeriodCountsWholeSecondsSinceLaunch) {
  startSdk({{"first_show_ad_time", 30}});
  QmAdManager& manager = makeManager();

  // 29.9 s is cut to 29 whole seconds, which is below 30, so the banner is held back and the log
  // shows 29. At exactly 30 the request passes: the limit itself is already outside the grace
  // period.
  setSecondsSinceLaunch(29.9);
  Log::Capture log;
  manager.showBannerAd(2);
  EXPECT_TRUE(agent_->calls.empty());
  EXPECT_TRUE(log.contains("[QmCommon]:验证当前广告显示时间：#showAdTime=30 #interval=29"));

  setSecondsSinceLaunch(30.0);
  manager.showBannerAd(2);
  EXPECT_EQ(agent_->calls, std::vector<std::string>{"banner 2"});
}

TEST_F(QmAdManagerTest, GracePeriodHoldsBackEveryKindButRewardedVideo) {
  // The refresh time is positive so that the icon request can only be stopped by the grace period,
  // not by the icon's own check of that setting.
  startSdk({{"first_show_ad_time", 30}, {"native_icon_refresh_time", 10}});
  QmAdManager& manager = makeManager();
  setSecondsSinceLaunch(5);

  manager.showBannerAd(1);
  manager.showIntersititialAd(1);
  manager.showIntersitialVideoAd();
  manager.showNativeIconAd(QmAdParame());
  manager.showCustomAd(QmAdParame());
  manager.showReardVideoAd(RewardVideoCallBack());
  EXPECT_EQ(agent_->calls, std::vector<std::string>{"video"});
}

TEST_F(QmAdManagerTest, InterstitialGapCountsFromTheLastApproval) {
  startSdk({{"interstitial_show_interval_time", 60}});
  QmAdManager& manager = makeManager();

  setSecondsSinceLaunch(100);
  manager.showIntersititialAd(5);  // the last-shown time starts at 0
  const std::int64_t firstApproval = manager.insertLastShowTime();
  EXPECT_EQ(firstApproval, nowMs);

  // 159 - 100 = 59 s is short of the 60 s gap, so the request is refused and must leave the stored
  // time alone. At 160 the distance is exactly 60 s, which is enough, and the time moves on.
  setSecondsSinceLaunch(159);
  manager.showIntersititialAd(5);
  EXPECT_EQ(manager.insertLastShowTime(), firstApproval);

  setSecondsSinceLaunch(160);
  manager.showIntersititialAd(5);
  EXPECT_EQ(manager.insertLastShowTime(), nowMs);
  EXPECT_EQ(agent_->calls, (std::vector<std::string>{"interstitial 5", "interstitial 5"}));
}

TEST_F(QmAdManagerTest, ApprovalCountsEvenWhenTheGraceCheckPassesAlone) {
  // Without a gap setting every interstitial after the grace period is approved.
  startSdk({});
  QmAdManager& manager = makeManager();
  // The clock is not moved between the two calls, so a distance of zero has to pass when no gap is
  // configured.
  manager.showIntersititialAd(1);
  manager.showIntersititialAd(1);
  EXPECT_EQ(agent_->calls.size(), 2u);
}

TEST_F(QmAdManagerTest, DelayedInterstitialReachesTheBackEndLaterAndIsJudgedByItsApproval) {
  startSdk({{"interstitial_delay_show_time", 2}, {"interstitial_show_interval_time", 60}});
  QmAdManager& manager = makeManager();
  setSecondsSinceLaunch(10);

  Log::Capture log;
  manager.showIntersititialAd(6);
  EXPECT_TRUE(log.contains("[QmCommon]:延迟：2秒，展示插屏广告 #location=6"));
  EXPECT_TRUE(agent_->calls.empty());

  // 60 frames of 1/60 s cover one second of the two-second delay. The request at 11 s comes 1 s
  // after the approval at 10 s and is refused, although no ad has been shown yet: the gap runs
  // from the approval, not from the display.
  engine.runFrames(60, 1.0 / 60.0);  // 1 s: still waiting
  setSecondsSinceLaunch(11);
  manager.showIntersititialAd(6);  // inside the gap of the first approval
  EXPECT_TRUE(agent_->calls.empty());

  // 121 frames in total go one frame past the two seconds, which absorbs rounding in the summed
  // frame times. The 180 frames after that prove that the refused request left no second delayed
  // ad behind.
  engine.runFrames(61, 1.0 / 60.0);
  EXPECT_EQ(agent_->calls, std::vector<std::string>{"interstitial 6"});
  engine.runFrames(180, 1.0 / 60.0);
  EXPECT_EQ(agent_->calls.size(), 1u);
}

TEST_F(QmAdManagerTest, DelayedInterstitialStandsStillAtTimeScaleZero) {
  startSdk({{"interstitial_delay_show_time", 1}});
  QmAdManager& manager = makeManager();
  manager.showIntersititialAd(6);
  // The 120 frames would be 2 s, twice the delay, but at scale 0 they add nothing. The full second
  // still has to pass after the scale returns to 1.
  Time::setTimeScale(0.0f);
  engine.runFrames(120, 1.0 / 60.0);
  EXPECT_TRUE(agent_->calls.empty());
  Time::setTimeScale(1.0f);
  engine.runFrames(61, 1.0 / 60.0);
  EXPECT_EQ(agent_->calls, std::vector<std::string>{"interstitial 6"});
}

TEST_F(QmAdManagerTest, BeforeCommonInitRequestsAreDroppedAndVideosFailAtOnce) {
  startSdk({}, /*commonInit=*/false);
  QmAdManager& manager = makeManager();
  std::vector<std::string> failures;
  // The failure must arrive during the request itself, because no frame runs and no report comes
  // in this test. The callback is also not kept, so a later report could not settle it a second
  // time.
  RewardVideoCallBack callBack([] { FAIL() << "no reward before common init"; },
                               [&](const std::string& reason) { failures.push_back(reason); });

  Log::Capture log;
  manager.showBannerAd(1);
  manager.showIntersititialAd(1);
  manager.hideBannerAd();
  manager.showReardVideoAd(callBack);
  manager.showReardVideoAd();  // no callback: only the log lines

  EXPECT_TRUE(agent_->calls.empty());
  EXPECT_EQ(failures, std::vector<std::string>{"激励视频加载失败！"});
  EXPECT_TRUE(log.contains("[QmCommon]:组件未初始化成功！"));
  EXPECT_FALSE(manager.hasPendingRewardVideo());
}

TEST_F(QmAdManagerTest, NativeIconNeedsAPositiveRefreshTime) {
  startSdk({});
  QmAdManager& manager = makeManager();
  Log::Capture log;
  EXPECT_EQ(manager.showNativeIconAd(QmAdParame()), nullptr);
  EXPECT_TRUE(log.contains("[QmCommon]:服务器未开启原生悬浮ICON"));
  EXPECT_TRUE(agent_->calls.empty());

  // Swapping the tool changes the configuration under a living manager, so the setting has to be
  // read at each request and not once at construction. The result is null both times; only the
  // recorded call tells the accepted request from the refused one.
  QmUtils::qmTool = std::make_unique<FakeTool>(nlohmann::json{{"native_icon_refresh_time", 4}});
  EXPECT_EQ(manager.showNativeIconAd(QmAdParame()), nullptr);
  EXPECT_EQ(agent_->calls, std::vector<std::string>{"icon"});
}

// Collects what one reward callback receives. The lambdas capture this object's address, so it
// must stay in place and outlive every callback made from it.
struct Settlement {
  int successes = 0;
  std::vector<std::string> failures;
  RewardVideoCallBack callBack() {
    return RewardVideoCallBack([this] { ++successes; }, [this](const std::string& r) { failures.push_back(r); });
  }
};

// One report text and what it should do to a single waiting callback. stillPending is true for
// texts that cannot be used, which must neither pay nor fail the caller.
struct ReportCase {
  const char* name;
  const char* report;
  int successes;
  std::vector<std::string> failures;
  bool stillPending;
};

// A usable report is a JSON object with a msg and a whole-number code, where the text "1" also
// counts as a number. Code 1 pays, code 0 fails with msg as the reason, and 1.5 or "one" leaves
// the callback waiting.
TEST_F(QmAdManagerTest, JavaSideReportsSettleThePendingCallBack) {
  const std::vector<ReportCase> cases = {
      {"granted", R"({"code":1,"msg":"ok"})", 1, {}, false},
      {"code as text", R"({"code":"1","msg":"ok"})", 1, {}, false},
      {"refused", R"({"code":0,"msg":"closed early"})", 0, {"closed early"}, false},
      {"not json", "code=1", 0, {}, true},
      {"not an object", "[1]", 0, {}, true},
      {"missing msg", R"({"code":1})", 0, {}, true},
      {"code not an integer", R"({"code":"one","msg":"x"})", 0, {}, true},
      {"code with fraction", R"({"code":1.5,"msg":"x"})", 0, {}, true},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    startSdk({});
    QmAdManager& manager = makeManager();
    Settlement outcome;
    manager.showReardVideoAd(outcome.callBack());
    ASSERT_TRUE(manager.hasPendingRewardVideo());

    manager.rewardVideoAdCallBack(c.report);
    EXPECT_EQ(outcome.successes, c.successes);
    EXPECT_EQ(outcome.failures, c.failures);
    EXPECT_EQ(manager.hasPendingRewardVideo(), c.stillPending);

    // A second identical report finds nothing (or the same pending callback) to settle.
    manager.rewardVideoAdCallBack(c.report);
    EXPECT_EQ(outcome.successes, c.successes);
    EXPECT_EQ(outcome.failures, c.failures);
  }
}

TEST_F(QmAdManagerTest, ReportWithoutPendingCallBackIsLoggedAndDropped) {
  startSdk({});
  QmAdManager& manager = makeManager();
  Log::Capture log;
  manager.rewardVideoAdCallBack(R"({"code":1,"msg":"ok"})");
  // The report is parsed and logged before the manager looks for a callback, so it leaves a trace
  // even when there is nobody to pay.
  EXPECT_TRUE(log.contains("[QmCommon]:rewardVideoAdCallBack #code=1 #msg=ok"));
  EXPECT_FALSE(manager.hasPendingRewardVideo());
}

// A back end that settles the callback itself, at once, as the debug one and a failed
// Android bridge call do.
class SettlingAgent : public RecordingAgent {
 public:
  explicit SettlingAgent(bool grant) : grant_(grant) {}
  // Settles the callback inside the request, before the manager gets control back. The callback
  // arrives by value, yet the manager must no longer count it as pending afterwards.
  void showReardVideo(std::optional<RewardVideoCallBack> callBack) override {
    calls.push_back("video");
    if (!callBack) return;
    if (grant_) {
      callBack->succeed();
      callBack->succeed();  // a back end that reports twice still pays once
    } else {
      callBack->fail("bridge down");
    }
  }

 private:
  bool grant_;
};

TEST_F(QmAdManagerTest, EachVideoPaysOnlyItsOwnCallBack) {
  startSdk({});
  QmAdManager& manager = makeManager();
  const std::string granted = R"({"code":1,"msg":""})";

  // The automatic end-of-level video comes without a callback: a report for it pays no
  // earlier caller.
  Settlement stale;
  manager.showReardVideoAd(stale.callBack());
  manager.showReardVideoAd();
  EXPECT_FALSE(manager.hasPendingRewardVideo());
  manager.rewardVideoAdCallBack(granted);
  EXPECT_EQ(stale.successes, 0);
  EXPECT_TRUE(stale.failures.empty());

  // A newer request with a callback replaces the older one, which is never called.
  Settlement older;
  Settlement newer;
  manager.showReardVideoAd(older.callBack());
  manager.showReardVideoAd(newer.callBack());
  // The first report pays the newer callback and uses it up; the second finds nothing left, so the
  // count stays at 1.
  manager.rewardVideoAdCallBack(granted);
  manager.rewardVideoAdCallBack(granted);
  EXPECT_EQ(older.successes, 0);
  EXPECT_TRUE(older.failures.empty());
  EXPECT_EQ(newer.successes, 1);
  EXPECT_EQ(agent_->calls, (std::vector<std::string>{"video", "video", "video", "video"}));
}

TEST_F(QmAdManagerTest, ACallBackSettledByTheBackEndIsNotPaidAgainByAStrayReport) {
  for (const bool grant : {true, false}) {
    SCOPED_TRACE(grant ? "granted by the back end" : "failed by the back end");
    startSdk({});
    QmAdManager manager(std::make_unique<SettlingAgent>(grant));
    Settlement outcome;
    manager.showReardVideoAd(outcome.callBack());
    EXPECT_FALSE(manager.hasPendingRewardVideo());
    // One report of each kind follows the settlement. Neither may add a success, nor put "late"
    // among the failures.
    manager.rewardVideoAdCallBack(R"({"code":1,"msg":""})");
    manager.rewardVideoAdCallBack(R"({"code":0,"msg":"late"})");
    EXPECT_EQ(outcome.successes, grant ? 1 : 0);
    EXPECT_EQ(outcome.failures, grant ? std::vector<std::string>{} : std::vector<std::string>{"bridge down"});
  }
}

TEST_F(QmAdManagerTest, ACallBackThatAsksForTheNextVideoKeepsTheNewRequestPending) {
  startSdk({});
  QmAdManager& manager = makeManager();
  Settlement second;
  int firstPaid = 0;
  // The first callback requests another video while its own report is still being handled. The
  // manager has to empty its pending slot before it runs the callback; emptying it afterwards
  // would throw away the new request, and the second report would pay nobody.
  manager.showReardVideoAd(RewardVideoCallBack(
      [&] {
        ++firstPaid;
        manager.showReardVideoAd(second.callBack());
      },
      {}));
  manager.rewardVideoAdCallBack(R"({"code":1,"msg":""})");
  EXPECT_EQ(firstPaid, 1);
  EXPECT_TRUE(manager.hasPendingRewardVideo());
  manager.rewardVideoAdCallBack(R"({"code":1,"msg":""})");
  EXPECT_EQ(firstPaid, 1);
  EXPECT_EQ(second.successes, 1);
}

}  // namespace
