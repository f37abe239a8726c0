#pragma once

// Ad back end of the Android build: every ad goes to the makers' Java side
// (QmConstant::JniClassName) through the Java bridge. A missing class is logged at
// init(); each later call is then logged as failed and does nothing, except that a
// rewarded video whose call fails reports "激励视频加载失败！" to its callback.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/platform/java_bridge.h"
#include "sdk/qm_ad_agent_base.h"

class QmAdAgentNativeAndroid : public QmAdAgentBase {
 public:
  void init() override;
  void hideBannerAd() override;
  void showReardVideo(std::optional<RewardVideoCallBack> callBack) override;
  GameObject* showNativeIcon(QmAdParame& param) override;
  void hideNativeIcon() override;
  void showIntersititialVideoAd() override;
  void initAdConfig() override;
  void showCustomAd(QmAdParame param) override;
  void hideCustomAd(int location) override;

 protected:
  void showBannerTimerTask(int location, bool isTimerRefresh) override;
  void presentIntersititial(const QmAdParame& param) override;

 private:
  // A static call on the Java class; failures are logged, never thrown to the caller.
  // False when the call failed.
  bool callJava(std::string_view method, const std::vector<JavaArg>& args = {});

  std::unique_ptr<JavaClass> jni_;
};
