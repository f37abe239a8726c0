#include "platforms/android/java_side_stand_in.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/method_registry.h"
#include "engine/platform/java_bridge.h"

namespace {

// Receives the video report in place of the real facade: delivery needs an object named QmUtils
// and a method registered under the reported name, not this particular type.
struct ReportSink : Behaviour {
  std::vector<std::string> reports;
  void rewardVideoAdCallBack(std::string result) { reports.push_back(std::move(result)); }
};

TEST(JavaSideStandIn, RecordsEveryCallWithItsArguments) {
  JavaSideStandIn javaSide;
  JavaBridge::install(&javaSide);
  JavaClass cls("aa.b.c.a");
  cls.callStatic("eventLevel", 7, std::string("complete"));
  cls.callStatic("vibrateLong");
  ASSERT_EQ(javaSide.calls().size(), 2u);
  EXPECT_EQ(javaSide.methods(), (std::vector<std::string>{"eventLevel", "vibrateLong"}));
  EXPECT_EQ(std::get<int>(javaSide.calls()[0].args[0]), 7);
  EXPECT_EQ(std::get<std::string>(javaSide.calls()[0].args[1]), "complete");
  JavaBridge::install(nullptr);
}

TEST(JavaSideStandIn, RejectsUnknownClassesMethodsAndSignatures) {
  JavaSideStandIn javaSide;
  JavaBridge::install(&javaSide);
  EXPECT_THROW(JavaClass("x.y.Z"), JavaException);
  JavaClass cls("aa.b.c.a");
  EXPECT_THROW(cls.callStatic("noSuchMethod"), JavaException);
  // The method exists, but the level is passed as text instead of an integer, so the signature
  // does not match.
  EXPECT_THROW(cls.callStatic("eventLevel", std::string("7"), std::string("complete")), JavaException);
  // A rejected call leaves no record, so calls() lists accepted calls only.
  EXPECT_TRUE(javaSide.calls().empty());
  JavaBridge::install(nullptr);
  // With no bridge installed even the known class name cannot be resolved.
  EXPECT_THROW(JavaClass("aa.b.c.a"), JavaException);
}

TEST(JavaSideStandIn, ReturnsItsConfigurationFromTheShippedFile) {
  JavaSideStandIn javaSide(JavaSideStandIn::defaultConfigFile());
  const auto config = nlohmann::json::parse(javaSide.callStatic("aa.b.c.a", "getLocalConfig", {}));
  EXPECT_EQ(config.at("app_id"), "bikegame-android");
  EXPECT_TRUE(config.contains("version"));
  EXPECT_TRUE(config.contains("channel"));
}

TEST(JavaSideStandIn, ReportsTheRewardedVideoOutcomeToTheFacadeObjectInALaterPass) {
  Engine engine;
  MethodRegistry::add<&ReportSink::rewardVideoAdCallBack>("rewardVideoAdCallBack");
  auto* sink = GameObject::create("QmUtils")->addComponent<ReportSink>();
  JavaSideStandIn javaSide;
  javaSide.setRewardVideoOutcome(nlohmann::json{{"code", 0}, {"msg", "closed early"}});
  javaSide.callStatic("aa.b.c.a", "showVideo", {});
  // Nothing arrives inside showVideo itself; the report waits for the next engine frame, so a
  // caller can finish its own set-up first.
  EXPECT_TRUE(sink->reports.empty());
  engine.frame(1.0 / 60.0);
  ASSERT_EQ(sink->reports.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(sink->reports[0]), (nlohmann::json{{"code", 0}, {"msg", "closed early"}}));
}

}  // namespace
