#pragma once

// QmUtils: the single entry point of the services SDK.
//
// A component on the facade's scene object ("QmUtils" in the first scene), which
// survives every scene change. Creating it starts the SDK (awake(): start-up time,
// local configuration, ad manager, one tool back end by platform, common-init action,
// tool init); see qm_utils_startup.cpp. Further facade components only refresh
// luanch_time.
//
// Common init is the moment the tool back end announces that its configuration is
// ready (emitServerInit). Before it, ad requests are refused; actions registered with
// registerServerInitEvent wait for it.
//
// Configuration getters ask the tool back end anew on every call. An absent tool or
// key gives the caller's default with a log line. A value whose text does not parse as
// the requested kind is logged as an error (showErrorLog, "erro 配置参数格式错误！...")
// and the default is returned, so damaged configuration never stops the game.
//
// Everything is main-thread only. All statics are process-wide; Reset() returns them
// to the process start state for tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/platform/java_bridge.h"
#include "sdk/qm_ad_manager.h"
#include "sdk/qm_ad_parame.h"
#include "sdk/qm_config_text.h"
#include "sdk/qm_constant.h"
#include "sdk/qm_http_request.h"
#include "sdk/qm_tool.h"

class GameObject;
class NativeBannerAd;
class NativeIconAd;
class NativeIntersititialAd;
class PrefabAsset;

class QmUtils : public Behaviour {
 public:
  using Action = std::function<void()>;

  // The first facade component; later ones leave it unchanged.
  static inline Ref<QmUtils> instance;
  // Created during start-up; absent before.
  static inline std::unique_ptr<QmAdManager> adManager;
  // The tool back end; absent until start-up selects one.
  static inline std::unique_ptr<QmTool> qmTool;

  std::string version = "1.0.4";

  // After common init, SDK lines print on a device only when true (editor: always).
  static inline bool show_log_to_console = false;
  // Start-up time, Unix epoch milliseconds (UTC).
  static inline std::int64_t luanch_time = 0;
  static inline bool commonIsInit = false;
  static inline std::vector<Action> serverInitEvents;
  // Handle of QmConstant::JniClassName, opened at start-up on Android.
  static inline std::unique_ptr<JavaClass> jniClass;

  // The chosen section ("wechat" on the mini-game platform, else "test") of the
  // resource "QmConfig/configs". A missing or unreadable resource, bad JSON or a missing
  // section is logged as an error and gives an empty object.
  nlohmann::json loadConfig();
  // The section kept by start-up.
  const nlohmann::json& localConfig() const { return localConfig_; }

  // Runs `action` now after common init, else queues it for common init.
  static void registerServerInitEvent(Action action);
  // Called by a tool back end once its configuration is ready. Runs the queued actions
  // in registration order. A second call only logs.
  static void emitServerInit();
  // Whether common init has happened; logs "组件未初始化成功！" when not.
  static bool checkCommonIsInit();

  // The SDK log line: "[QmCommon]:" + message through the engine log, subject to the
  // gate above.
  static void showLog(std::string_view message);
  // "[QmCommon]:" + message at error level, never suppressed: faults in data that comes
  // from outside (configuration, replies, reports) must stay visible.
  static void showErrorLog(std::string_view message);

  static std::string getConfigStrValue(const std::string& key, const std::string& defaultValue);
  static int getConfigIntValue(const std::string& key, int defaultValue);
  static float getConfigFloatValue(const std::string& key, float defaultValue);
  static bool getConfigBooleanValue(const std::string& key, bool defaultValue);
  // The value itself; a missing key (or tool) gives an empty JSON value (null, which
  // writes out as empty text through qmJsonText).
  static nlohmann::json getConfigJsonArryValue(const std::string& key);

  // Forwarded to the tool back end when there is one.
  static void vibrate(VibrateType vibrateType);
  static void exitGame();

  // Current UTC time in milliseconds since 1970-01-01T00:00:00Z.
  static std::int64_t ConvertDateTimeToLong();
  // Clock used by ConvertDateTimeToLong; tests install a controlled one. An empty
  // function restores the system clock.
  static void setClock(std::function<std::int64_t()> clock);

  // Starts QmHttpRequest::GetRequest as a routine owned by `instance`. Without a facade
  // the request is not sent: logs an error and reports "no services facade" to onFail.
  static void sendGetRequest(std::string url, HttpRequestCallBack callBack = {});

  // Widgets (qm_utils_widgets.cpp). Templates are prefabs set in the scene data; the
  // live widgets exist at most once each in the process and go away with their scene.
  std::shared_ptr<PrefabAsset> moreGamesWidgetPrefab;
  std::shared_ptr<PrefabAsset> privacyWidgetPrefab;
  std::shared_ptr<PrefabAsset> nativeBannerPrefab;
  std::shared_ptr<PrefabAsset> nativeIntersitialPrefab;
  std::shared_ptr<PrefabAsset> nativeIconPrefab;
  std::shared_ptr<PrefabAsset> privacyNoticePrefab;  // the game's own privacy notice panel

  static inline Ref<GameObject> _moreGamesWidget;
  static inline Ref<GameObject> _privacyWidget;
  static inline Ref<GameObject> _privacyNotice;
  Ref<GameObject> _nativeBannerAd;
  Ref<GameObject> _nativeIntersitialAd;
  Ref<GameObject> _nativeIconAd;

  // After common init: the configuration flag "is_more_game" (warning logged when off).
  static bool isShowMoreGamesWidget();
  // Places a new more-games widget under adParame->parent (the scene's "Canvas" when
  // none) by the edge layout rule, replacing the live one. A null record, a
  // configuration that does not allow it or a missing template logs and changes nothing.
  static void showMoreGamesWidget(QmAdParame* adParame);
  static void hideMoreGamesWidget();
  // As the more-games widget, with "is_privacy".
  static bool isShowPrivacyWidget();
  static void showPrivacyWidget(QmAdParame* adParame);
  static void hidePrivacyWidget();
  // Where no platform screen shows the privacy agreement (desktop, mini-game): opens the
  // notice panel over the whole canvas that holds the privacy widget (the scene's
  // "Canvas" without a widget), with the text resource "Privacy/notice" in its Text
  // named "NoticeText". Replaces an open notice; without a template, canvas or text it
  // logs an error and shows nothing.
  static void showPrivacyNotice();

  // Edge layout: makes `view` a child of adParame.parent (set to "Canvas" when none;
  // the record is changed), keeping its local values, then sets its local scale to
  // adParame.scale and its local position so that the scaled view keeps the given
  // distances to the parent's edges (top before bottom, left before right; unset: 0).
  static void setNodeTransform(GameObject* view, QmAdParame& adParame);

  // A 3-second toast centred on the scene's "Canvas" (scaled time, SDK timer).
  static void showMsg(const std::string& msg);

  // Native-ad substitute views of the debug ad back end, under the scene's "Canvas".
  // Each replaces the live one; nullptr without a template (or without a canvas).
  NativeBannerAd* createNativeBanner();
  void destroyBanner();
  NativeIntersititialAd* createNativeIntersitial();
  NativeIconAd* createNativeIcon(QmAdParame& adParame);
  void destroyNativeIcon();

  // Mini-game platform hooks; they have no effect in this build.
  static void showPogBannerAd(int location);
  static void showPogIntersititialAd(int location);
  static void hidePogBannerAd();
  static void showPogCustomAd(const std::string& adParameJson);
  static void hidePogCustomAd(int location);

  // The Java side's rewarded-video report (JSON text with "code" and "msg"), delivered
  // by name as the message "rewardVideoAdCallBack" on the facade's object.
  void rewardVideoAdCallBack(std::string result);

  // Process start state: no instance, manager or tool, no common init, clock restored.
  static void Reset();

 protected:
  void awake() override;

 private:
  void startUp();
  static void resetWidgets();

  nlohmann::json localConfig_ = nlohmann::json::object();
};
