/*
 * Shows the promo widgets, the privacy notice, the native ad views and the toasts through QmUtils,
 * then checks where they land, how large they are and when they go. The fixture builds a canvas
 * with one panel and hands the facade its two widget templates; other templates are set by the
 * tests that need them. Calls go through the facade to a FakeTool, whose config decides whether a
 * widget may show and which counts the jumps. Replaced or closed views are counted only after an
 * engine frame has run, so a test steps the engine before it looks at the children.
 */
#include <string>

#include "engine/core/input.h"
#include "engine/data/asset.h"
#include "engine/data/data_types.h"
#include "engine/data/prefab_asset.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "sdk/native_ad_views.h"
#include "sdk/promo_widgets.h"
#include "sdk/sdk_types.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

// Builds the smallest template that can be placed: one 200 x 100 root carrying the given
// component. The expected positions in the tests are worked out from that size. A parse error is
// recorded and null is returned, since a fatal assertion cannot be used in a function that returns
// a value.
std::shared_ptr<PrefabAsset> widgetPrefab(const char* component) {
  const std::string text = std::string(R"({"objects":[{"id":"root","name":"Widget","rect":{"sizeDelta":[200,100]},
      "components":[{"type":")") +
                           component + R"("}]}]})";
  std::string error;
  auto prefab = PrefabAsset::fromText("test widget", text, error);
  EXPECT_NE(prefab, nullptr) << error;
  return prefab;
}

std::shared_ptr<PrefabAsset> shippedPrefab(const char* path) {
  std::string error;
  auto prefab = AssetDatabase::load<PrefabAsset>(path, error);
  EXPECT_NE(prefab, nullptr) << error;
  return prefab;
}

// Creating the object with a RectTransform is what makes the cast on its transform valid.
GameObject* makeRect(const char* name, Vec2 size, Transform* parent = nullptr) {
  GameObject* object = GameObject::createWith<RectTransform>(name, parent);
  static_cast<RectTransform*>(object->transform())->setSize(size);
  return object;
}

class WidgetTest : public SdkTest {
 protected:
  WidgetTest() {
    registerDataTypes();
    registerUiTypes();
    registerSdkTypes();
    Input::setScreenSize({1080.0f, 1920.0f});
    // The facade starts the debug back ends; the test's tool replaces them afterwards.
    facade = GameObject::create("QmUtils")->addComponent<QmUtils>();
    // Both widgets are switched on here; a test that wants a refusal changes the tool's config
    // afterwards.
    startSdk({{"is_more_game", true}, {"is_privacy", true}});
    facade->moreGamesWidgetPrefab = widgetPrefab("MoreGameWidget");
    facade->privacyWidgetPrefab = widgetPrefab("PrivacyWidget");
    canvas = makeRect("Canvas", {1080.0f, 1920.0f});
    panel = makeRect("Panel", {1080.0f, 1920.0f}, canvas->transform());
  }
  ~WidgetTest() override { Input::setScreenSize(savedScreen); }

  // The fatal assertion leaves only this helper, so a test goes on after a null view. Positions
  // are those of the view's centre, relative to the parent's centre.
  static void expectPlaced(GameObject* view, Transform* parent, Vec2 position, float scale) {
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform()->parent(), parent);
    EXPECT_NEAR(view->transform()->localPosition().x, position.x, 1e-3f);
    EXPECT_NEAR(view->transform()->localPosition().y, position.y, 1e-3f);
    EXPECT_FLOAT_EQ(view->transform()->localScale().x, scale);
  }

  // Initialised before the constructor body sets 1080 x 1920, so it holds the size that was there
  // before the test and the destructor can put it back.
  Vec2 savedScreen = Input::screenSize();
  QmUtils* facade = nullptr;
  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(WidgetTest, WidgetsKeepTheirEdgeDistancesInsideTheParent) {
  // The distances run left, top, right, bottom, and -1 leaves an edge out. At scale 0.8 the widget
  // is 160 x 80, so x = -540 + 0 + 80 = -460 and y = 960 - 500 - 40 = 420.
  QmAdParame moreGames(panel->transform(), 0, 500, -1, -1, 0.8f);
  QmUtils::showMoreGamesWidget(&moreGames);
  expectPlaced(QmUtils::_moreGamesWidget.get(), panel->transform(), {-460.0f, 420.0f}, 0.8f);

  // Here the right and bottom edges count, at full scale: x = 540 - 0 - 100 = 440 and y = -960 +
  // 700 + 50 = -210.
  QmAdParame privacy(panel->transform(), -1, -1, 0, 700);
  QmUtils::showPrivacyWidget(&privacy);
  expectPlaced(QmUtils::_privacyWidget.get(), panel->transform(), {440.0f, -210.0f}, 1.0f);
}

TEST_F(WidgetTest, WidgetWithoutParentGoesToTheCanvasCentre) {
  QmAdParame param(nullptr, -1, -1, -1, -1);
  QmUtils::showMoreGamesWidget(&param);
  expectPlaced(QmUtils::_moreGamesWidget.get(), canvas->transform(), {0.0f, 0.0f}, 1.0f);
  // The chosen canvas is written back into the caller's parameter, which is why the check reads
  // param and not just the widget.
  EXPECT_EQ(param.parent.get(), canvas->transform());
}

TEST_F(WidgetTest, NewWidgetReplacesTheLiveOne) {
  QmAdParame param(panel->transform(), 0, 0, -1, -1);
  QmUtils::showMoreGamesWidget(&param);
  GameObject* first = QmUtils::_moreGamesWidget.get();
  QmUtils::showMoreGamesWidget(&param);
  // The frame lets the replaced widget leave the panel; a single child afterwards shows that the
  // two do not pile up. The pointer in first is compared as an address and not followed.
  engine.frame(1.0 / 60.0);
  EXPECT_NE(QmUtils::_moreGamesWidget.get(), nullptr);
  EXPECT_NE(QmUtils::_moreGamesWidget.get(), first);
  EXPECT_EQ(panel->transform()->children().size(), 1u);

  QmUtils::hideMoreGamesWidget();
  engine.frame(1.0 / 60.0);
  EXPECT_TRUE(panel->transform()->children().empty());
}

TEST_F(WidgetTest, RefusedWidgetLeavesTheEarlierOneInPlace) {
  QmAdParame param(panel->transform(), 0, 0, -1, -1);
  QmUtils::showPrivacyWidget(&param);
  GameObject* earlier = QmUtils::_privacyWidget.get();
  ASSERT_NE(earlier, nullptr);

  // startSdk installed a FakeTool, so the cast holds, and getConfig reads this object afresh on
  // each call.
  static_cast<FakeTool*>(QmUtils::qmTool.get())->config["is_privacy"] = false;
  Log::Capture log;
  // The first call is turned down by the config, the second by its null parameter. The frame that
  // follows would carry out a pending destruction, so an unchanged pointer means neither call
  // touched the live widget.
  QmUtils::showPrivacyWidget(&param);
  QmUtils::showPrivacyWidget(nullptr);
  engine.frame(1.0 / 60.0);
  EXPECT_EQ(QmUtils::_privacyWidget.get(), earlier);
  EXPECT_TRUE(log.contains("[QmCommon]:warn:用户协议挂件组件不显示！"));
  EXPECT_TRUE(log.contains("[QmCommon]:ShowPrivacyWidget #adParame=null"));
  EXPECT_TRUE(log.contains("[QmCommon]:erro , 传入节点的参数异常"));
}

TEST_F(WidgetTest, WidgetButtonsReachTheToolBackEnd) {
  QmAdParame param(panel->transform(), 0, 0, -1, -1);
  QmUtils::showMoreGamesWidget(&param);
  QmUtils::_moreGamesWidget->getComponent<MoreGameWidget>()->OnBtnClickListener();
  EXPECT_EQ(static_cast<FakeTool*>(QmUtils::qmTool.get())->moreGameJumps, 1);
}

TEST_F(WidgetTest, ThePrivacyNoticeOpensOnceOverTheCanvasAndClosesByItsButton) {
  Log::Capture log;
  QmUtils::showPrivacyNotice();  // no template yet
  EXPECT_TRUE(log.contains("[QmCommon]:erro 隐私协议面板预制体不存在！"));
  EXPECT_EQ(QmUtils::_privacyNotice.get(), nullptr);

  facade->privacyNoticePrefab = shippedPrefab("prefabs/PrivacyNotice");
  QmUtils::showPrivacyNotice();
  GameObject* first = QmUtils::_privacyNotice.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->parent(), canvas->transform());
  // The reference points into the notice's own Text component, so it is read before the next show
  // replaces that notice.
  const std::string& text = GameObject::find("NoticeText")->getComponent<Text>()->text;
  EXPECT_NE(text.find("settings.db"), std::string::npos);

  QmUtils::showPrivacyNotice();
  engine.frame(1.0 / 60.0);
  EXPECT_NE(QmUtils::_privacyNotice.get(), first);
  EXPECT_EQ(canvas->transform()->children().size(), 2u);  // the panel and one notice

  QmUtils::_privacyNotice->getComponent<PrivacyNotice>()->Close();
  engine.frame(1.0 / 60.0);
  EXPECT_EQ(QmUtils::_privacyNotice.get(), nullptr);
  EXPECT_EQ(canvas->transform()->children().size(), 1u);
}

TEST_F(WidgetTest, NativeBannerScalesWithTheScreenAndSitsOnTheCanvasBottom) {
  facade->nativeBannerPrefab = shippedPrefab("prefabs/NativeBannerAd");
  struct BannerCase {
    Vec2 screen;
    float scale;
    float bottomEdgeY;  // local y of the view's bottom edge
  };
  // The canvas bottom is at y = -960 and the view is 100 high. In the first case its centre is at
  // -960 and its bottom edge at -1010; in the second the centre is at -910 and the edge at -960.
  const BannerCase cases[] = {
      {{720.0f, 1280.0f}, 1.0f, -960.0f - 50.0f},  // R = 0: the centre on the bottom edge
      {{1080.0f, 1920.0f}, 1.0f, -960.0f},         // R = 1: the bottom edge on it
  };
  for (const BannerCase& c : cases) {
    Input::setScreenSize(c.screen);
    NativeBannerAd* banner = facade->createNativeBanner();
    ASSERT_NE(banner, nullptr);
    Transform* view = banner->transform();
    const float height = static_cast<RectTransform*>(view)->size().y;
    // The 50 in the expected edges is half of this height, so a resized prefab stops the test here
    // and not at a puzzling position.
    ASSERT_FLOAT_EQ(height, 100.0f);
    EXPECT_EQ(view->parent(), canvas->transform());
    EXPECT_FLOAT_EQ(view->localScale().x, c.scale);
    EXPECT_NEAR(view->localPosition().y - height * c.scale * 0.5f, c.bottomEdgeY, 1e-3f);
  }
  engine.frame(1.0 / 60.0);
  // The loop made two banners without hiding the first. The panel is a child of the canvas too, so
  // banners are counted by component.
  int banners = 0;
  for (Transform* child : canvas->transform()->children())
    banners += child->gameObject()->getComponent<NativeBannerAd>() != nullptr;
  EXPECT_EQ(banners, 1);
}

TEST_F(WidgetTest, NativeInterstitialSitsInTheCanvasCentre) {
  facade->nativeIntersitialPrefab = shippedPrefab("prefabs/NativeIntersititialAd");
  Input::setScreenSize({2400.0f, 1080.0f});
  NativeIntersititialAd* view = facade->createNativeIntersitial();
  ASSERT_NE(view, nullptr);
  EXPECT_FLOAT_EQ(view->transform()->localScale().x, 0.7f);
  EXPECT_FLOAT_EQ(view->transform()->localPosition().y, 0.0f);
}

TEST_F(WidgetTest, MissingTemplatesGiveNone) {
  Log::Capture log;
  // The fixture sets only the two widget templates, so each of these three creators finds its own
  // template unset and must return null.
  EXPECT_EQ(facade->createNativeBanner(), nullptr);
  EXPECT_EQ(facade->createNativeIntersitial(), nullptr);
  QmAdParame param;
  EXPECT_EQ(facade->createNativeIcon(param), nullptr);
  EXPECT_TRUE(log.contains("[QmCommon]:原生Banner预制体不存在！"));
  EXPECT_TRUE(log.contains("[QmCommon]:原生插屏预制体不存在！"));
}

TEST_F(WidgetTest, IconCloseButtonDestroysTheView) {
  facade->nativeIconPrefab = shippedPrefab("prefabs/NativeIconAd");
  QmAdParame param(nullptr, -1, 20, 20, -1);
  NativeIconAd* icon = facade->createNativeIcon(param);
  ASSERT_NE(icon, nullptr);
  // The Ref turns false once the object is destroyed, whereas the raw icon pointer must not be
  // used after the click.
  Ref<GameObject> view(icon->gameObject());

  Transform* close = view->transform()->find("BtnClose");
  ASSERT_NE(close, nullptr);
  Log::Capture log;
  ASSERT_TRUE(close->gameObject()->getComponent<Button>()->click());
  engine.frame(1.0 / 60.0);
  EXPECT_FALSE(view);
  EXPECT_TRUE(log.contains("NativeIcon btnName >>>BtnClose"));
  facade->destroyNativeIcon();  // nothing left to destroy
  engine.frame(1.0 / 60.0);
}

TEST_F(WidgetTest, DownloadButtonsLogTheClickText) {
  facade->nativeIntersitialPrefab = shippedPrefab("prefabs/NativeIntersititialAd");
  NativeIntersititialAd* view = facade->createNativeIntersitial();
  ASSERT_NE(view, nullptr);
  Log::Capture log;
  // The second button is looked up after the first click, so a click on a download button must
  // leave the view alive.
  for (const char* name : {"BtnDownLoad", "BtnHideDownLoad"}) {
    Transform* button = view->transform()->find(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->gameObject()->getComponent<Button>()->click());
  }
  EXPECT_EQ(log.count("[QmCommon]:点击了原生插屏广告"), 2);
  EXPECT_TRUE(log.contains("[QmCommon]:NativeIntersititialAd btnName >>>BtnDownLoad"));
}

TEST_F(WidgetTest, ToastsLeaveThreeSecondsAfterTheyCame) {
  Input::setScreenSize({1920.0f, 1080.0f});
  auto toasts = [this] {
    int count = 0;
    for (Transform* child : canvas->transform()->children()) count += child->gameObject()->name() == "QmToast";
    return count;
  };
  QmUtils::showMsg("first");
  engine.runFrames(60, 1.0 / 60.0);
  QmUtils::showMsg("second");
  EXPECT_EQ(toasts(), 2);
  const auto* background = static_cast<RectTransform*>(canvas->transform()->children().back());
  // The width is 0.7 of the screen, 1344, and not of the 1080 wide canvas, which would give 756.
  EXPECT_FLOAT_EQ(background->size().x, 1920.0f * 0.7f);

  // 60 + 125 frames make 185, or 3.08 s, so the first toast is gone while the second is 2.08 s
  // old. Another 60 frames bring the second to 3.08 s.
  engine.runFrames(125, 1.0 / 60.0);  // 3.08 s after the first
  EXPECT_EQ(toasts(), 1);
  engine.runFrames(60, 1.0 / 60.0);
  EXPECT_EQ(toasts(), 0);
}

}  // namespace
