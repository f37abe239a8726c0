/*
 * Checks what the end of a level sets off: a report to the tool and exactly one ad, chosen from
 * the configuration, the level number and the result. The calls under test are static and reach
 * the ads through the shared manager in QmUtils, so start() installs one with a recording back end
 * after the SDK is up.
 */
#include "sdk/qm_game_analytics.h"

#include "tests/sdk/sdk_test_support.h"

namespace {

class QmGameAnalyticsTest : public SdkTest {
 protected:
  // The SDK with `config` and a manager whose back end records what reaches it.
  RecordingAgent* start(nlohmann::json config) {
    tool = startSdk(std::move(config));
    auto agent = std::make_unique<RecordingAgent>();
    RecordingAgent* raw = agent.get();
    QmUtils::adManager = std::make_unique<QmAdManager>(std::move(agent));
    raw->calls.clear();
    return raw;
  }

  FakeTool* tool = nullptr;
};

struct AdChoiceCase {
  const char* name;
  nlohmann::json config;
  bool won;
  int level;
  const char* adCall;  // what reaches the ad back end
  const char* logLine;
};

TEST_F(QmGameAnalyticsTest, EndOfLevelAdFollowsTheConfiguration) {
  const nlohmann::json success3 = {
      {"auto_video_interval", 3}, {"auto_video_show_type", "success"}, {"auto_video_type", "reward_video"}};
  const nlohmann::json fail3 = {{"auto_video_interval", 3}, {"auto_video_show_type", "fail"}};
  const nlohmann::json all2 = {{"auto_video_interval", 2}};
  const char* interstitial = "结算显示插屏广告！";
  const char* rewarded = "结算显示激励视频广告！";
  const char* fullVideo = "结算显示插屏视频广告！";
  // With interval 3, level 6 leaves no remainder and gets a video, while level 5 leaves 2 and gets
  // an interstitial. An interval of 0 must be sorted out before the remainder is taken, as it
  // would divide by zero. The 6 in "interstitial 6" is a fixed location, not the level: level 1
  // yields it too.
  const std::vector<AdChoiceCase> cases = {
      {"won on a multiple: the configured video", success3, true, 6, "video", rewarded},
      {"lost where only wins get a video", success3, false, 6, "interstitial 6", interstitial},
      {"won off the multiple", success3, true, 5, "interstitial 6", interstitial},
      {"lost where only losses get a video", fail3, false, 3, "interstitialVideo", fullVideo},
      {"won where only losses get a video", fail3, true, 3, "interstitial 6", interstitial},
      {"any result, default video type", all2, false, 4, "interstitialVideo", fullVideo},
      {"level 0 is a multiple", all2, true, 0, "interstitialVideo", fullVideo},
      {"interval absent", nlohmann::json::object(), true, 6, "interstitial 6", interstitial},
      {"interval 0", {{"auto_video_interval", 0}}, true, 6, "interstitial 6", interstitial},
      {"unknown show type",
       {{"auto_video_interval", 1}, {"auto_video_show_type", "never"}},
       true,
       1,
       "interstitial 6",
       interstitial},
  };
  for (const AdChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingAgent* agent = start(c.config);
    Log::Capture log;
    if (c.won) {
      QmGameAnalytics::GameWin(c.level);
    } else {
      QmGameAnalytics::GameFail(c.level);
    }
    EXPECT_EQ(agent->calls, std::vector<std::string>{c.adCall});
    EXPECT_TRUE(log.contains(std::string("[QmCommon]:") + c.logLine));
    EXPECT_EQ(tool->reports,
              std::vector<std::string>{std::string(c.won ? "complete " : "fail ") + std::to_string(c.level)});
    // The automatic video is requested without a callback: nothing waits for a reward.
    EXPECT_FALSE(QmUtils::adManager->hasPendingRewardVideo());
  }
}

TEST_F(QmGameAnalyticsTest, StartReportsWithoutAnAdAndAMissingToolStillChoosesTheAd) {
  RecordingAgent* agent = start({});
  QmGameAnalytics::GameStart(4);
  EXPECT_EQ(tool->reports, std::vector<std::string>{"start 4"});
  EXPECT_TRUE(agent->calls.empty());

  // With no tool there is nobody to report to, but the ad must still be chosen; without an
  // interval to read, that is the interstitial.
  QmUtils::qmTool.reset();
  QmGameAnalytics::GameFail(4);
  EXPECT_EQ(agent->calls, std::vector<std::string>{"interstitial 6"});
}

TEST_F(QmGameAnalyticsTest, EventValuesWithBytesThatAreNotUtf8AreLoggedNotThrown) {
  start({});
  Log::Capture log;
  // The byte c3 opens a two-byte UTF-8 sequence that "(" cannot complete. By default nlohmann's
  // dump throws on such text, so the logging has to ask for replacement: the bad byte becomes
  // U+FFFD, written EF BF BD, and the bracket survives.
  QmGameAnalytics::EventWithNameAndJsonValue("shop", {{"bike", "\xc3("}});
  EXPECT_TRUE(log.contains("[QmCommon]:上报带JSON对象参数自定义事件:#name=shop #value={\"bike\":\"\xEF\xBF\xBD(\"}"));
}

}  // namespace
