#include "sdk/qm_tool_native_android.h"

#include <algorithm>

#include "platforms/android/java_side_stand_in.h"
#include "sdk/plat_utils.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

class QmToolNativeAndroidTest : public SdkTest {
 protected:
  QmToolNativeAndroidTest() { JavaBridge::install(&java); }
  // The bridge holds a pointer to the java member, so it is taken out here, before that member is
  // destroyed. The channel was set by init and would otherwise carry over into other tests.
  ~QmToolNativeAndroidTest() override {
    JavaBridge::install(nullptr);
    PlatUtils::native_channel.clear();
  }

  JavaSideStandIn java;
};

TEST_F(QmToolNativeAndroidTest, ConfigurationFromTheJavaSideAnnouncesCommonInit) {
  java.setLocalConfigText(R"({"app_id":"app-1","version":"2.3","channel":"store-x","banner_refresh_time":20})");
  bool actionRan = false;
  // Registered before init, because init itself announces the result and runs the action.
  QmUtils::registerServerInitEvent([&] { actionRan = true; });
  Log::Capture log;
  QmToolNativeAndroid tool;
  tool.init(nlohmann::json::object());

  EXPECT_TRUE(QmUtils::commonIsInit);
  EXPECT_TRUE(actionRan);
  EXPECT_TRUE(log.contains("[QmCommon]:组件初始化成功！"));
  EXPECT_EQ(tool.appId, "app-1");
  EXPECT_EQ(tool.version, "2.3");
  EXPECT_EQ(tool.channel, "store-x");
  EXPECT_EQ(PlatUtils::native_channel, "store-x");
  EXPECT_EQ(tool.getConfig("banner_refresh_time"), nlohmann::json(20));
}

TEST_F(QmToolNativeAndroidTest, AConfigurationThatCannotBeReadLeavesTheSdkWaiting) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"not JSON", "app_id=1"},
      {"not an object", R"(["app_id","version","channel"])"},
      {"no channel", R"({"app_id":"a","version":"1"})"},
      {"no app id", R"({"version":"1","channel":"c"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the init flag, so that each case starts from an uninitialised SDK.
    QmUtils::Reset();
    java.setLocalConfigText(c.text);
    Log::Capture log;
    QmToolNativeAndroid tool;
    tool.init(nlohmann::json::object());
    EXPECT_FALSE(QmUtils::commonIsInit);
    EXPECT_TRUE(log.contains(std::string("[QmCommon]:获取到原生端服务器配置:") + c.text));
    const std::vector<std::string> lines = log.texts();
    // Only the start of the line is compared, since the message after it depends on what went
    // wrong.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("[QmCommon]:erro 初始化安卓端工具类异常！ #msg=", 0) == 0;
    }));
  }

  // Without the Java class nothing can be read either.
  QmUtils::Reset();
  java.setClassName("no.such.Class");
  QmToolNativeAndroid tool;
  tool.init(nlohmann::json::object());
  EXPECT_FALSE(QmUtils::commonIsInit);
}

}  // namespace
