#include "sdk/qm_ad_agent_native_android.h"

#include <string>

#include "sdk/qm_constant.h"
#include "sdk/qm_utils.h"

void QmAdAgentNativeAndroid::init() {
  try {
    jni_ = std::make_unique<JavaClass>(std::string(QmConstant::JniClassName));
  } catch (const std::exception& e) {
    QmUtils::showLog(std::string("erro JNI类没有找到！ #msg=") + e.what());
  }
}

bool QmAdAgentNativeAndroid::callJava(std::string_view method, const std::vector<JavaArg>& args) {
  // A bridge fault must not take the game down with it: the ad is simply not shown.
  try {
    if (!jni_) throw JavaException("class " + std::string(QmConstant::JniClassName) + " not found");
    jni_->call(method, args);
    return true;
  } catch (const std::exception& e) {
    QmUtils::showErrorLog("erro 调用安卓端方法失败！ #method=" + std::string(method) + " #msg=" + e.what());
    return false;
  }
}

void QmAdAgentNativeAndroid::initAdConfig() {
  if (!readAdConfigs(ConfigsLine::EngineLog, false)) return;
  startTimedInterstitial(static_cast<float>(QmUtils::getConfigIntValue("interval_time_show_cp", -1)));
}

void QmAdAgentNativeAndroid::showBannerTimerTask(int location, bool isTimerRefresh) {
  // A fresh record: the caller's offsets and scale are not sent, the screen size is current.
  callJava("showBanner", {QmAdParame(location, isTimerRefresh).toJsonText()});
}

void QmAdAgentNativeAndroid::hideBannerAd() {
  cancelBannerTimer();
  callJava("hideBanner", {std::string()});
}

void QmAdAgentNativeAndroid::presentIntersititial(const QmAdParame&) { callJava("showInterstitial"); }

void QmAdAgentNativeAndroid::showIntersititialVideoAd() { callJava("showFullScreenVideo"); }

void QmAdAgentNativeAndroid::showReardVideo(std::optional<RewardVideoCallBack> callBack) {
  // The ad manager holds the callback; the Java side reports through the facade. A
  // video that never started gets no report, so its caller hears of it here.
  if (!callJava("showVideo") && callBack) callBack->fail("激励视频加载失败！");
}

GameObject* QmAdAgentNativeAndroid::showNativeIcon(QmAdParame& param) {
  param.refreshWinSize();
  param.parent = nullptr;
  callJava("showNativeIcon", {param.toJsonText()});
  QmAdParame record = param;
  startIconRefresh([this, record] { callJava("showNativeIcon", {record.toJsonText()}); }, true);
  return nullptr;
}

void QmAdAgentNativeAndroid::hideNativeIcon() {
  cancelIconTimer();
  callJava("hideNativeIcon");
}

void QmAdAgentNativeAndroid::showCustomAd(QmAdParame) {}

void QmAdAgentNativeAndroid::hideCustomAd(int) {}
