// The facade's views: promotional widgets, native-ad substitutes and toasts.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/data/prefab_asset.h"
#include "engine/data/scene_loader.h"
#include "engine/platform/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "sdk/native_ad_views.h"
#include "sdk/qm_edge_layout.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

namespace {

constexpr const char* kCanvasName = "Canvas";
constexpr const char* kPrivacyNoticeText = "Privacy/notice";
constexpr const char* kNoticeTextObject = "NoticeText";

// The outermost canvas above `object`, or nullptr.
GameObject* rootCanvasOf(GameObject* object) {
  GameObject* found = nullptr;
  for (Transform* t = object != nullptr ? object->transform() : nullptr; t != nullptr; t = t->parent()) {
    if (t->gameObject()->getComponent<Canvas>() != nullptr) found = t->gameObject();
  }
  return found;
}

// The object named `name` under `root` (depth first), or nullptr.
GameObject* childNamed(GameObject* root, std::string_view name) {
  if (root->name() == name) return root;
  Transform* t = root->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    if (GameObject* found = childNamed(t->child(i)->gameObject(), name)) return found;
  }
  return nullptr;
}

Vec2 rectSizeOf(const GameObject* object) {
  if (object == nullptr) return {};
  if (const RectTransform* rect = object->rectTransform()) return rect->size();
  return {};
}

// The slot is cleared whether or not its object still lives, so calling this twice, or after a
// scene change has taken the view away, does nothing more. Both the hide calls and the create
// calls rely on that.
void destroyIfLive(Ref<GameObject>& slot) {
  if (GameObject* live = slot.get()) GameObject::destroy(live);
  slot = nullptr;
}

// A new view from `prefab`; nullptr (logged) when it cannot be built.
GameObject* spawn(const PrefabAsset& prefab, Transform* parent) {
  // The loader's reason for a failure is handed back through this string and goes into the log
  // here, so callers just return on nullptr without logging again.
  std::string error;
  GameObject* view = instantiatePrefab(prefab, parent, &error);
  if (view == nullptr) QmUtils::showErrorLog("erro 预制体创建失败！ #msg=" + error);
  return view;
}

// Places a native-ad view on the canvas by the screen ratio, at local y.
void placeOnCanvas(GameObject* view, GameObject* canvas, bool alongBottom) {
  // The parent comes first because the scale and position set below are local values, measured
  // against the canvas.
  view->transform()->setParent(canvas->transform(), false);
  const Vec2 screen = Input::screenSize();
  const int width = static_cast<int>(screen.x);
  const int height = static_cast<int>(screen.y);
  // The ratio drives both the scale and the banner's height on the canvas, so the two stay matched
  // for a given screen.
  const float ratio = qmNativeAdRatio(width, height);
  const float scale = qmNativeAdScale(ratio);
  // Stays 0 for an interstitial, which puts it at the canvas's local origin; the banner branch
  // replaces it.
  float y = 0.0f;
  if (alongBottom) {
    QmUtils::showLog("ratio=" + qmFloatText(ratio) + " Screen.width=" + std::to_string(width) +
                     " Screen.height=" + std::to_string(height));
    y = qmNativeBannerY(rectSizeOf(canvas).y, rectSizeOf(view).y, ratio);
  }
  view->transform()->setLocalScale({scale, scale, scale});
  view->transform()->setLocalPosition({0.0f, y, 0.0f});
}

}  // namespace

// Until the common init is done the answer is no and the config is not consulted. The default
// passed for the key is false as well, so the widget has to be switched on explicitly.
bool QmUtils::isShowMoreGamesWidget() {
  if (!checkCommonIsInit()) return false;
  if (getConfigBooleanValue("is_more_game", false)) return true;
  showLog("warn:更多游戏挂件组件不显示！");
  return false;
}

bool QmUtils::isShowPrivacyWidget() {
  if (!checkCommonIsInit()) return false;
  if (getConfigBooleanValue("is_privacy", false)) return true;
  showLog("warn:用户协议挂件组件不显示！");
  return false;
}

// The checks run from cheapest to last resort: parameters, config switch, prefab. The earlier
// widget is destroyed after all of them pass, so a refused request leaves it on screen, while a
// failed spawn leaves none.
void QmUtils::showMoreGamesWidget(QmAdParame* adParame) {
  showLog("showMoreGamesWidget #adParame=" + (adParame != nullptr ? adParame->ToString() : std::string("null")));
  if (adParame == nullptr) {
    showLog("erro , 传入节点的参数异常");
    return;
  }
  if (!isShowMoreGamesWidget()) return;
  QmUtils* facade = instance.get();
  if (facade == nullptr || !facade->moreGamesWidgetPrefab) {
    showLog("erro , 更多游戏挂件预制体不存在！");
    return;
  }
  destroyIfLive(_moreGamesWidget);
  // The parent may be null here; setNodeTransform then looks for the canvas and moves the view
  // under it.
  GameObject* widget = spawn(*facade->moreGamesWidgetPrefab, adParame->parent.get());
  if (widget == nullptr) return;
  // Recorded before it is placed, so hideMoreGamesWidget can still remove a widget for which no
  // parent was found.
  _moreGamesWidget = widget;
  setNodeTransform(widget, *adParame);
}

void QmUtils::hideMoreGamesWidget() {
  showLog("warn:隐藏更多游戏挂件！");
  destroyIfLive(_moreGamesWidget);
}

// Follows the same steps as showMoreGamesWidget with its own switch, prefab and slot, so the two
// widgets can be on screen together and replace just their own predecessor.
void QmUtils::showPrivacyWidget(QmAdParame* adParame) {
  showLog("ShowPrivacyWidget #adParame=" + (adParame != nullptr ? adParame->ToString() : std::string("null")));
  if (adParame == nullptr) {
    showLog("erro , 传入节点的参数异常");
    return;
  }
  if (!isShowPrivacyWidget()) return;
  QmUtils* facade = instance.get();
  if (facade == nullptr || !facade->privacyWidgetPrefab) {
    showLog("erro , 隐私协议挂件预制体不存在！");
    return;
  }
  destroyIfLive(_privacyWidget);
  GameObject* widget = spawn(*facade->privacyWidgetPrefab, adParame->parent.get());
  if (widget == nullptr) return;
  _privacyWidget = widget;
  setNodeTransform(widget, *adParame);
}

void QmUtils::hidePrivacyWidget() { destroyIfLive(_privacyWidget); }

void QmUtils::showPrivacyNotice() {
  QmUtils* facade = instance.get();
  if (facade == nullptr || !facade->privacyNoticePrefab) {
    showErrorLog("erro 隐私协议面板预制体不存在！");
    return;
  }
  GameObject* canvas = rootCanvasOf(_privacyWidget.get());
  if (canvas == nullptr) canvas = GameObject::find(kCanvasName);
  if (canvas == nullptr) {
    showErrorLog("erro 场景中没有Canvas，隐私协议无法显示！");
    return;
  }
  const std::optional<std::string> notice = Resources::loadText(kPrivacyNoticeText);
  if (!notice) {
    showErrorLog(std::string("erro 隐私协议文本不存在：") + kPrivacyNoticeText);
    return;
  }
  destroyIfLive(_privacyNotice);
  GameObject* panel = spawn(*facade->privacyNoticePrefab, canvas->transform());
  if (panel == nullptr) return;
  _privacyNotice = panel;
  if (GameObject* textObject = childNamed(panel, kNoticeTextObject)) {
    if (Text* text = textObject->getComponent<Text>()) text->text = *notice;
  }
  showLog("显示隐私协议");
}

// Places a view by the caller's parameters. When no parent is given, the canvas is written back
// into adParame, so the caller's object changes and a later call with it reuses that parent.
void QmUtils::setNodeTransform(GameObject* view, QmAdParame& adParame) {
  if (view == nullptr) return;
  if (!adParame.parent) {
    if (GameObject* canvas = GameObject::find(kCanvasName)) adParame.parent = canvas->transform();
  }
  Transform* parent = adParame.parent.get();
  // Reached with null when there was neither a parent nor a canvas. The view is not destroyed; it
  // stays where it was spawned, and its slot still refers to it.
  if (parent == nullptr) {
    showErrorLog("erro 场景中没有Canvas，挂件无法放置！");
    return;
  }
  view->transform()->setParent(parent, false);
  // Read after reparenting. The layout gets the view's and the parent's rect sizes, and takes the
  // rest, such as the scale, from adParame.
  const Vec2 position = qmEdgeLayoutPosition(rectSizeOf(view), rectSizeOf(parent->gameObject()), adParame);
  const float s = adParame.scale;
  view->transform()->setLocalScale({s, s, s});
  view->transform()->setLocalPosition({position.x, position.y, 0.0f});
}

// Returns the ad component for the caller to fill, or nullptr when nothing could be built. The
// facade keeps the view in its slot and destroys it through destroyBanner, so callers should not
// hold the pointer beyond that.
NativeBannerAd* QmUtils::createNativeBanner() {
  showLog("[createNativeBanner]");
  if (!nativeBannerPrefab) {
    showLog("原生Banner预制体不存在！");
    return nullptr;
  }
  // The old banner goes before the canvas is looked up, so a missing canvas ends with no banner at
  // all, whereas a missing prefab leaves the old one alone.
  destroyBanner();
  GameObject* canvas = GameObject::find(kCanvasName);
  if (canvas == nullptr) {
    showErrorLog("erro 场景中没有Canvas，原生Banner无法显示！");
    return nullptr;
  }
  GameObject* view = spawn(*nativeBannerPrefab, nullptr);
  if (view == nullptr) return nullptr;
  _nativeBannerAd = view;
  placeOnCanvas(view, canvas, true);
  return view->getComponent<NativeBannerAd>();
}

void QmUtils::destroyBanner() { destroyIfLive(_nativeBannerAd); }

// Same course as createNativeBanner, but with its own slot and no offset from the centre line, as
// the false passed to placeOnCanvas selects.
NativeIntersititialAd* QmUtils::createNativeIntersitial() {
  showLog("[createNativeIntersitial]");
  if (!nativeIntersitialPrefab) {
    showLog("原生插屏预制体不存在！");
    return nullptr;
  }
  destroyIfLive(_nativeIntersitialAd);
  GameObject* canvas = GameObject::find(kCanvasName);
  if (canvas == nullptr) {
    showErrorLog("erro 场景中没有Canvas，原生插屏无法显示！");
    return nullptr;
  }
  GameObject* view = spawn(*nativeIntersitialPrefab, nullptr);
  if (view == nullptr) return nullptr;
  _nativeIntersitialAd = view;
  placeOnCanvas(view, canvas, false);
  return view->getComponent<NativeIntersititialAd>();
}

// Unlike the banner and interstitial, the icon is placed by the caller's parameters. The reference
// is not const because setNodeTransform may fill in the parent, and a failed placement still
// returns the component.
NativeIconAd* QmUtils::createNativeIcon(QmAdParame& adParame) {
  if (!nativeIconPrefab) return nullptr;
  destroyNativeIcon();
  GameObject* view = spawn(*nativeIconPrefab, nullptr);
  if (view == nullptr) return nullptr;
  _nativeIconAd = view;
  setNodeTransform(view, adParame);
  return view->getComponent<NativeIconAd>();
}

void QmUtils::destroyNativeIcon() { destroyIfLive(_nativeIconAd); }

// Builds a bar with a text child under the canvas and removes it after three seconds. No slot
// remembers it, so a second message within that time adds another bar at the same spot instead of
// replacing the first.
void QmUtils::showMsg(const std::string& msg) {
  constexpr float kBackgroundHeight = 80.0f;
  constexpr float kLabelHeight = 60.0f;
  constexpr int kFontSize = 45;
  constexpr float kLandscapeWidthShare = 0.7f;
  constexpr float kLifeSeconds = 3.0f;

  GameObject* canvas = GameObject::find(kCanvasName);
  if (canvas == nullptr) {
    showErrorLog("erro 场景中没有Canvas，提示无法显示！ #msg=" + msg);
    return;
  }
  const Vec2 screen = Input::screenSize();
  // In landscape the bar takes 70 percent of the width, otherwise all of it: 1920x1080 gives 1344,
  // 1080x1920 gives 1080. A square screen counts as portrait.
  const float width = screen.y < screen.x ? screen.x * kLandscapeWidthShare : screen.x;

  GameObject* background = GameObject::createWith<RectTransform>("QmToast", canvas->transform());
  static_cast<RectTransform*>(background->transform())->setSize({width, kBackgroundHeight});
  // Opaque black: the colour is given on the 0-255 scale to a 0-1 channel, so it
  // saturates.
  background->addComponent<Image>()->color = Color{0.0f, 0.0f, 0.0f, 1.0f};

  GameObject* label = GameObject::createWith<RectTransform>("Text", background->transform());
  static_cast<RectTransform*>(label->transform())->setSize({screen.x, kLabelHeight});
  Text* text = label->addComponent<Text>();
  text->text = msg;
  text->font = "Fonts/SIMHEI";
  text->fontSize = kFontSize;
  text->color = Color::white();
  text->alignment = TextAnchor::MiddleCenter;

  background->transform()->setLocalPosition({0.0f, 0.0f, 0.0f});
  // The timer holds a Ref, not the raw pointer: if the toast has already gone with its canvas when
  // the timer fires, get() yields null and nothing is destroyed twice.
  Ref<GameObject> toast(background);
  QmTimer::SetTimeout(kLifeSeconds, [toast] {
    if (GameObject* live = toast.get()) GameObject::destroy(live);
  });
}

void QmUtils::resetWidgets() {
  _moreGamesWidget = nullptr;
  _privacyWidget = nullptr;
  _privacyNotice = nullptr;
}
