#include "sdk/qm_game_analytics.h"

#include <exception>

#include "sdk/plat_utils.h"
#include "sdk/qm_ad_location.h"
#include "sdk/qm_constant.h"
#include "sdk/qm_level_status.h"
#include "sdk/qm_utils.h"

namespace {

void reportLevel(const char* status, int level) {
  if (QmUtils::qmTool) QmUtils::qmTool->ReportLevel(status, level);
}

}  // namespace

void QmGameAnalytics::GameStart(int level) {
  QmUtils::showLog("GameStart #level=" + std::to_string(level));
  reportLevel(QmLevelStatus::Start, level);
}

void QmGameAnalytics::GameWin(int level) {
  QmUtils::showLog("GameWin #level=" + std::to_string(level));
  reportLevel(QmLevelStatus::Complete, level);
  showGameOverAd(QmLevelStatus::Complete, level);
}

void QmGameAnalytics::GameFail(int level) {
  QmUtils::showLog("GameFail #level=" + std::to_string(level));
  reportLevel(QmLevelStatus::Fail, level);
  showGameOverAd(QmLevelStatus::Fail, level);
}

void QmGameAnalytics::showGameOverAd(const std::string& levelStatus, int level) {
  const int interval = QmUtils::getConfigIntValue("auto_video_interval", -1);
  const std::string showType = QmUtils::getConfigStrValue("auto_video_show_type", "all");
  const std::string videoType = QmUtils::getConfigStrValue("auto_video_type", "full_video");
  const bool statusMatches = showType == "all" || (showType == "success" && levelStatus == QmLevelStatus::Complete) ||
                             (showType == "fail" && levelStatus == QmLevelStatus::Fail);
  const bool video = interval > 0 && level % interval == 0 && statusMatches;
  if (video) {
    if (videoType == "reward_video") {
      QmUtils::showLog("结算显示激励视频广告！");
      if (QmUtils::adManager) QmUtils::adManager->showReardVideoAd();
    } else {
      QmUtils::showLog("结算显示插屏视频广告！");
      if (QmUtils::adManager) QmUtils::adManager->showIntersitialVideoAd();
    }
  } else {
    QmUtils::showLog("结算显示插屏广告！");
    if (QmUtils::adManager) QmUtils::adManager->showIntersititialAd(QmAdLocation::Over);
  }
}

void QmGameAnalytics::callJava(const char* method, const std::vector<JavaArg>& args) {
  if (!PlatUtils::isAndroid()) return;
  try {
    if (!javaClass_) javaClass_ = std::make_unique<JavaClass>(std::string(QmConstant::JniClassName));
    javaClass_->call(method, args);
  } catch (const std::exception& e) {
    QmUtils::showLog(std::string("erro 自定义事件上报异常！ #method=") + method + " #msg=" + e.what());
  }
}

void QmGameAnalytics::EventWithName(const std::string& name) {
  QmUtils::showLog("上报自定义事件:" + name);
  callJava("eventWithName", {JavaArg(name)});
}

void QmGameAnalytics::EventWithNameAndStringValue(const std::string& name, const std::string& value) {
  QmUtils::showLog("上报带字符串参数自定义事件:#name=" + name + " #value=" + value);
  callJava("eventWithNameAndStringValue", {JavaArg(name), JavaArg(value)});
}

void QmGameAnalytics::EventWithNameAndIntValue(const std::string& name, float value) {
  // The text form is for the log only: 3.0 logs as "3" while Java gets the float.
  QmUtils::showLog("上报带数字参数自定义事件:#name=" + name + " #value=" + qmJsonText(nlohmann::json(value)));
  callJava("eventWithNameAndFloatValue", {JavaArg(name), JavaArg(value)});
}

void QmGameAnalytics::EventWithNameAndJsonValue(const std::string& name, const nlohmann::json& value) {
  QmUtils::showLog("上报带JSON对象参数自定义事件:#name=" + name + " #value=" + qmJsonText(value));
  // Java gets JSON text, so a string value arrives quoted, while the log line shows its bare
  // content.
  callJava("eventWithNameAndJsonValue", {JavaArg(name), JavaArg(qmJsonDump(value))});
}
