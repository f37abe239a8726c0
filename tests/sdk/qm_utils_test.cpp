/*
 * Exercises the static SDK facade in two ways. The first group puts a FakeTool into its statics
 * with startSdk and checks the log gate, the init events and the configuration getters without
 * creating a facade. The second group adds the real component to a game object or loads it from
 * scene data, which runs the start-up with the debug back ends. Because this state is static, the
 * fixture resets it around each test, and a log capture has to exist before the call whose lines
 * it checks.
 */
#include "sdk/qm_utils.h"

#include "engine/data/data_types.h"
#include "engine/data/scene_loader.h"
#include "engine/platform/resources.h"
#include "engine/ui/ui_types.h"
#include "sdk/qm_ad_agent_debug.h"
#include "sdk/qm_tool_debug.h"
#include "sdk/sdk_types.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

class QmUtilsTest : public SdkTest {};

TEST_F(QmUtilsTest, LogGateFollowsPlatformCommonInitAndConfiguration) {
  struct GateCase {
    RuntimePlatform platform;
    bool commonInit;
    bool showLogToConsole;
    bool printed;
  };
  // The editor prints even after common init with the flag off. A player prints freely until
  // common init, and from then on only when show_log_to_console is set.
  const GateCase cases[] = {
      {RuntimePlatform::LinuxEditor, true, false, true},  {RuntimePlatform::LinuxPlayer, false, false, true},
      {RuntimePlatform::LinuxPlayer, true, false, false}, {RuntimePlatform::LinuxPlayer, true, true, true},
      {RuntimePlatform::Android, true, false, false},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(std::string(Application::platformName(c.platform)) + (c.commonInit ? " after" : " before"));
    Application::setPlatform(c.platform);
    QmUtils::commonIsInit = c.commonInit;
    QmUtils::show_log_to_console = c.showLogToConsole;
    // A new capture per case keeps a line printed by an earlier case from satisfying this one.
    Log::Capture log;
    QmUtils::showLog("hello");
    EXPECT_EQ(log.contains("[QmCommon]:hello"), c.printed);
  }
}

TEST_F(QmUtilsTest, CommonInitLineIsPrintedEvenWhenLaterLinesAreNot) {
  Application::setPlatform(RuntimePlatform::LinuxPlayer);
  // Common init is left undone, so the gate is still open when emitServerInit announces it and
  // closed for the line after.
  startSdk({}, /*commonInit=*/false);
  Log::Capture log;
  QmUtils::emitServerInit();
  QmUtils::showLog("after");
  // The whole list is compared, which proves both that the announcement was printed and that
  // "after" was not.
  EXPECT_EQ(log.texts(), std::vector<std::string>{"[QmCommon]:组件初始化成功！"});
}

TEST_F(QmUtilsTest, ServerInitEventsWaitThenRunInOrderAndLaterOnesRunAtOnce) {
  std::vector<int> order;
  QmUtils::registerServerInitEvent([&] { order.push_back(1); });
  QmUtils::registerServerInitEvent([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(QmUtils::checkCommonIsInit());

  QmUtils::emitServerInit();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  QmUtils::registerServerInitEvent([&] { order.push_back(3); });
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // The third event ran inside its registration and was not queued, so nothing is left for a later
  // announcement to run.
  EXPECT_TRUE(QmUtils::serverInitEvents.empty());

  QmUtils::emitServerInit();  // a second announcement runs nothing again
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(QmUtilsTest, BooleanGetterReadsTextForms) {
  struct BoolCase {
    nlohmann::json value;
    bool expected;
  };
  // Letter case and surrounding spaces are ignored, as "TRUE" and " False " show.
  const BoolCase cases[] = {
      {true, true}, {"true", true}, {"TRUE", true}, {" False ", false}, {false, false},
  };
  for (const BoolCase& c : cases) {
    SCOPED_TRACE(c.value.dump());
    startSdk({{"flag", c.value}});
    // The default is the opposite of the expected value, so a getter that gave up and returned its
    // default would fail here.
    EXPECT_EQ(QmUtils::getConfigBooleanValue("flag", !c.expected), c.expected);
  }
}

TEST_F(QmUtilsTest, UnparsableValueIsAnErrorAndGivesTheDefault) {
  // Four kinds of bad value: a word that is no boolean, a number with trailing letters, a word for
  // a float, and 1e12, which is numeric but beyond the int limit of 2147483647.
  startSdk({{"flag", "yes"}, {"count", "12abc"}, {"ratio", "fast"}, {"big", 1e12}});
  Log::Capture log;
  EXPECT_TRUE(QmUtils::getConfigBooleanValue("flag", true));
  EXPECT_EQ(QmUtils::getConfigIntValue("count", 7), 7);
  EXPECT_FLOAT_EQ(QmUtils::getConfigFloatValue("ratio", 0.5f), 0.5f);
  EXPECT_EQ(QmUtils::getConfigIntValue("big", -1), -1);
  int errors = 0;
  for (const LogLine& line : log.lines()) {
    // rfind with position 0 matches at the start of the line only, so this is a prefix test; the
    // rest of the message may differ per key.
    if (line.level == LogLevel::Error && line.text.rfind("[QmCommon]:erro 配置参数格式错误！", 0) == 0) ++errors;
  }
  EXPECT_EQ(errors, 4);
}

TEST_F(QmUtilsTest, GettersConvertTextForms) {
  // A value made from outside bytes that are not UTF-8 is written with U+FFFD, not thrown.
  startSdk({{"int_text", "42"},
            {"whole_float", 30.0},
            {"float", 2.5},
            {"text_number", 12},
            {"arr", {1, 2}},
            {"bad_bytes", {"a\xff"}}});
  // A value that is not a string is returned as its JSON text, here a one-element array. The byte
  // FF turns into EF BF BD, the UTF-8 form of U+FFFD.
  EXPECT_EQ(QmUtils::getConfigStrValue("bad_bytes", ""), "[\"a\xEF\xBF\xBD\"]");
  EXPECT_EQ(QmUtils::getConfigIntValue("int_text", 0), 42);
  // A float without a fraction is accepted as an int.
  EXPECT_EQ(QmUtils::getConfigIntValue("whole_float", 0), 30);
  EXPECT_FLOAT_EQ(QmUtils::getConfigFloatValue("float", 0.0f), 2.5f);
  EXPECT_EQ(QmUtils::getConfigStrValue("text_number", ""), "12");
  EXPECT_EQ(QmUtils::getConfigJsonArryValue("arr"), nlohmann::json({1, 2}));
}

TEST_F(QmUtilsTest, MissingKeyOrToolGivesTheDefaultWithItsLogLine) {
  Log::Capture log;
  // No tool has been set yet, which is logged differently from a key missing in an existing
  // configuration.
  EXPECT_EQ(QmUtils::getConfigIntValue("banner_refresh_time", -1), -1);
  EXPECT_TRUE(log.contains("[QmCommon]:组件未初始化！"));

  // Empty braces make a null JSON value, not an empty object; FakeTool then answers nullopt for
  // whatever key is asked.
  startSdk({});
  log.clear();
  EXPECT_EQ(QmUtils::getConfigIntValue("banner_refresh_time", -1), -1);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"[QmCommon]:配置中没有banner_refresh_time参数！"});
  const nlohmann::json missing = QmUtils::getConfigJsonArryValue("ad_location_configs");
  EXPECT_TRUE(missing.is_null());
  // A null value gives empty text rather than the word "null" that a plain dump would write.
  EXPECT_EQ(qmJsonText(missing), "");
}

TEST_F(QmUtilsTest, ClockIsUnixMilliseconds) {
  // An empty function removes the fixture's clock. Left in place, its fixed 1,700,000,000,000
  // would also lie between the bounds and the real clock would go untested.
  QmUtils::setClock({});
  const std::int64_t now = QmUtils::ConvertDateTimeToLong();
  EXPECT_GT(now, 1'600'000'000'000);  // after September 2020
  EXPECT_LT(now, 4'102'444'800'000);  // before 2100
}

TEST_F(QmUtilsTest, SendGetRequestWithoutFacadeReportsFailure) {
  std::string failure;
  // No frame runs between the call and the check, so the failure has to be reported before
  // sendGetRequest returns.
  QmUtils::sendGetRequest("http://127.0.0.1:9/gss?m=gconfig",
                          HttpRequestCallBack({}, [&](const std::string& e) { failure = e; }));
  EXPECT_FALSE(failure.empty());
}

// Start-up from scene data, as the first scene does it.
class QmUtilsStartUpTest : public SdkTest {
 protected:
  QmUtilsStartUpTest() {
    registerSdkTypes();
    QmUtils::setClock({});
  }
  // Adding the component runs the start-up at once: callers check its results without running a
  // frame.
  QmUtils* createFacade(const char* name) {
    GameObject* object = GameObject::create(name);
    return object->addComponent<QmUtils>();
  }
};

TEST_F(QmUtilsStartUpTest, EditorStartsDebugBackEndsAndReachesCommonInit) {
  Application::setPlatform(RuntimePlatform::LinuxEditor);
  Log::Capture log;
  QmUtils* facade = createFacade("QmUtils");

  EXPECT_EQ(QmUtils::instance.get(), facade);
  ASSERT_NE(QmUtils::adManager, nullptr);
  EXPECT_NE(dynamic_cast<QmAdAgentDebug*>(QmUtils::adManager->agent()), nullptr);
  EXPECT_NE(dynamic_cast<QmToolDebug*>(QmUtils::qmTool.get()), nullptr);
  EXPECT_TRUE(QmUtils::commonIsInit);
  EXPECT_TRUE(facade->gameObject()->persistent());
  EXPECT_TRUE(log.contains("[QmCommon]:Qm广告组件， 版本：1.0.4 init"));
  EXPECT_TRUE(log.contains("[QmCommon]:当前平台为：编辑器"));
  EXPECT_TRUE(log.contains("[QmCommon]:组件配置初始化完成，执行广告配置初始化！"));
  // The shipped "test" section answers.
  EXPECT_EQ(QmUtils::getConfigStrValue("auto_video_type", ""), "full_video");
}

TEST_F(QmUtilsStartUpTest, SecondFacadeOnlyRefreshesLaunchTime) {
  std::int64_t clock = 1'000'000;
  QmUtils::setClock([&] { return clock; });
  QmUtils* first = createFacade("QmUtils");
  // Kept to compare identity later: a second facade must not build a new manager, which would lose
  // the state of the first.
  QmAdManager* manager = QmUtils::adManager.get();
  clock += 5000;
  createFacade("QmUtils (2)");
  // The clock went from 1,000,000 to 1,005,000, and the launch time follows it although the second
  // facade is not adopted as the instance.
  EXPECT_EQ(QmUtils::luanch_time, clock);
  EXPECT_EQ(QmUtils::instance.get(), first);
  EXPECT_EQ(QmUtils::adManager.get(), manager);
}

TEST_F(QmUtilsStartUpTest, JavaSideReportReachesTheManagerByMessage) {
  createFacade("QmSdk");
  // The debug back end grants at once; a back end that waits for the Java side's
  // report stands in for the Android one.
  QmUtils::adManager = std::make_unique<QmAdManager>(std::make_unique<RecordingAgent>());
  int successes = 0;
  QmUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { ++successes; }, {}));
  ASSERT_TRUE(QmUtils::adManager->hasPendingRewardVideo());

  GameObject* target = GameObject::find("QmSdk");
  ASSERT_NE(target, nullptr);
  // The message is routed by object name and method name, with the JSON text as its argument. Code
  // 1 counts as a completed video: the success callback runs once and the pending request is
  // cleared.
  EXPECT_TRUE(target->sendMessage("rewardVideoAdCallBack", std::string(R"({"code":1,"msg":"ok"})")));
  EXPECT_EQ(successes, 1);
  EXPECT_FALSE(QmUtils::adManager->hasPendingRewardVideo());
}

TEST_F(QmUtilsStartUpTest, MissingConfigurationResourceIsAnErrorNotACrash) {
  const std::vector<std::filesystem::path> roots = Resources::roots();
  Resources::setRoots({std::filesystem::path(BIKEGAME_TEST_FIXTURE_DIR) / "no-such-root"});
  Log::Capture log;
  createFacade("QmUtils");
  // Put back before the checks, so that later tests in this process find the shipped resources
  // again.
  Resources::setRoots(roots);
  EXPECT_TRUE(log.contains("erro 本地配置文件不存在：QmConfig/configs"));
  // Start-up goes on without a local configuration; the getters then fall back to their defaults.
  EXPECT_TRUE(QmUtils::commonIsInit);
  EXPECT_EQ(QmUtils::getConfigIntValue("banner_refresh_time", -1), -1);
}

}  // namespace

namespace {

// The facade object as the first scene declares it, with the shipped view templates.
constexpr const char* kFacadeScene = R"({"objects":[{"id":"sdk","name":"QmUtils","components":[{"type":"QmUtils",
  "moreGamesWidgetPrefab":"asset:prefabs/MoreGameWidget","privacyWidgetPrefab":"asset:prefabs/PrivacyWidget",
  "nativeBannerPrefab":"asset:prefabs/NativeBannerAd","nativeIntersitialPrefab":"asset:prefabs/NativeIntersititialAd",
  "nativeIconPrefab":"asset:prefabs/NativeIconAd"}]}]})";

TEST_F(QmUtilsStartUpTest, FacadeStartsFromSceneDataWithTheShippedTemplates) {
  // The type registrations come before loading, since the scene names its component and its
  // templates as text that has to be resolved to types.
  registerDataTypes();
  registerUiTypes();
  SceneBuild build = loadSceneFromText("facade.json", kFacadeScene);
  ASSERT_TRUE(build.error.empty()) << build.error;
  // The build error is checked first, so the engine never takes over objects from a failed load.
  engine.adopt(build.objects);
  QmUtils* facade = QmUtils::instance.get();
  ASSERT_NE(facade, nullptr);
  EXPECT_NE(facade->nativeIconPrefab, nullptr);
  EXPECT_TRUE(QmUtils::commonIsInit);
}

}  // namespace
