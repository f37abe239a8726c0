// The shipped "Loading" and "Main" scenes, loaded as the game loads them.

#include <array>
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/control_fingers.h"
#include "app/game_session.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/data/scene_loader.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/scroll_rect_snap_controller.h"
#include "game/state/global_values_manager.h"
#include "sdk/promo_widgets.h"
#include "sdk/qm_ad_parame.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

namespace {

// Simulated seconds per frame. Time in these tests moves only by running frames, not by the clock.
constexpr double kFrame = 1.0 / 60.0;

// Runs the whole game headless for each test. The lookup helpers search the current engine's
// objects, so start has to come before them.
class MenuSceneTest : public ::testing::Test {
 protected:
  MenuSceneTest() { Log::setEchoToStderr(false); }
  // The session goes first, then the state that QmUtils and QmTimer keep outside it, so the next
  // test begins fresh. Echoing comes back last, which keeps shutdown messages quiet too.
  ~MenuSceneTest() override {
    session.reset();
    QmUtils::Reset();
    QmTimer::Reset();
    Log::setEchoToStderr(true);
  }

  // Without a scene the game opens its own first one; without a store path no file is named. The
  // session reports a failed start through error, which must stay empty.
  void start(std::optional<std::string> scene, std::optional<std::filesystem::path> store = std::nullopt) {
    RunOptions options;
    options.headless = true;
    options.scene = std::move(scene);
    options.store = std::move(store);
    std::string error;
    session = std::make_unique<GameSession>(options, error);
    ASSERT_EQ(error, "");
  }
  // Adding 0.5 rounds to the nearest whole frame: 2.9 s gives 174 frames, and a single kFrame
  // gives 1 rather than risking 0.
  void seconds(double s) { session->engine().runFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }

  // Objects that are hidden, or that lie under a hidden parent, are passed over. A null result
  // therefore means "not on show", which the tests use to check that a button is away.
  static GameObject* named(const std::string& name) {
    for (const auto& object : Engine::current().objects()) {
      if (object->name() == name && object->activeInHierarchy()) return object.get();
    }
    return nullptr;
  }
  // Shown or hidden.
  static bool exists(const std::string& name) {
    // An object that has the name but no Button does not count.
    for (const auto& object : Engine::current().objects()) {
      if (object->name() == name && object->getComponent<Button>() != nullptr) return true;
    }
    return false;
  }
  static float screenX(GameObject* object) {
    std::array<Vec3, 4> corners{};
    object->rectTransform()->getWorldCorners(corners);
    // Corners 0 and 2 are opposite, so their mean is the middle of the box wherever its pivot
    // lies.
    return (corners[0].x + corners[2].x) * 0.5f;
  }

  std::unique_ptr<GameSession> session;
};

TEST_F(MenuSceneTest, TheLoadingScreenOpensMainAfterThreeSeconds) {
  start(std::nullopt);
  // Checked on both sides of the three seconds: still Loading at 2.9 s, Main by 3.2 s.
  seconds(2.9);
  EXPECT_EQ(SceneManager::activeSceneName(), "Loading");
  seconds(0.3);
  EXPECT_EQ(SceneManager::activeSceneName(), "Main");
  EXPECT_NE(GameObject::find("GlobalValuesManager"), nullptr);
  EXPECT_NE(GameObject::find("MusicManager"), nullptr);
  EXPECT_NE(GameObject::find("QmUtils"), nullptr);
}

TEST_F(MenuSceneTest, EveryNamedButtonIsThereAndTheCarouselCentresEachBike) {
  start("Main");
  seconds(0.5);
  for (const char* name : {"StartButton", "SettingsButton", "LevelsButton", "RideButton", "CarouselLeftButton",
                           "CarouselRightButton", "CoinRewardButton", "Bike1Button", "Bike7Button"}) {
    GameObject* object = named(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_NE(object->getComponent<Button>(), nullptr) << name;
  }
  // The level buttons are looked up with exists because their panel need not be open for them to
  // count.
  for (int level = 1; level <= GlobalValuesManager::maxLevel; ++level) {
    EXPECT_TRUE(exists("Level" + std::to_string(level) + "Button")) << level;
  }
  for (const char* name : {"SettingsCloseButton", "LevelsCloseButton", "BuyButton", "TrySkinButton",
                           "RewardVideoButton", "RewardCloseButton", "MessageCloseButton"}) {
    EXPECT_TRUE(exists(name)) << name;
  }

  GameObject* view = named("BikeScroll");
  ASSERT_NE(view, nullptr);
  auto* snap = GameObject::find("Content")->getComponent<ScrollRectSnapController>();
  ASSERT_NE(snap, nullptr);
  // Indices run one behind bike numbers. The loop presses right once per bike, so the seventh
  // press comes on the last bike, and the index must still be 6 afterwards.
  for (int bike = 1; bike <= 7; ++bike) {
    EXPECT_EQ(snap->currentCharacter, bike - 1);
    EXPECT_NEAR(screenX(named("Bike" + std::to_string(bike) + "Button")), screenX(view), 0.5f) << bike;
    clickButtonNamed("CarouselRightButton");
    // Leaves time for the glide to finish and for the arrow to accept another press.
    seconds(1.0);
  }
  EXPECT_EQ(snap->currentCharacter, 6);
}

TEST_F(MenuSceneTest, TheCarouselOpensOnTheChosenBike) {
  const auto path =
      std::filesystem::temp_directory_path() / ("bikegame-menu-chosen-" + std::to_string(getpid()) + ".db");
  // The process id keeps parallel runs apart; a file left over from an earlier process with the
  // same id is removed first.
  std::filesystem::remove(path);
  {
    // The inner block closes this store before the game opens the same file.
    SettingsStore store(path);
    store.setInt("UnlockBike4", 1);
    store.setInt("ChoseBike", 4);
    store.save();
  }
  start("Main", path);
  seconds(0.5);
  auto* snap = GameObject::find("Content")->getComponent<ScrollRectSnapController>();
  EXPECT_EQ(snap->currentCharacter, 3);
  EXPECT_NEAR(screenX(named("Bike4Button")), screenX(named("BikeScroll")), 0.5f);
  EXPECT_NE(named("RideButton"), nullptr);
  EXPECT_EQ(named("BuyButton"), nullptr);
  // Ends the game, and with it its use of the store, before the file is deleted.
  session.reset();
  std::filesystem::remove(path);
}

TEST_F(MenuSceneTest, UnderALockedBikeThePriceAndTheTryOptionStandInsteadOfRide) {
  start("Main");
  seconds(0.5);
  clickButtonNamed("CarouselRightButton");  // bike 2, locked
  seconds(1.0);
  EXPECT_EQ(named("RideButton"), nullptr);
  ASSERT_NE(named("BuyButton"), nullptr);
  EXPECT_NE(named("TrySkinButton"), nullptr);
  EXPECT_EQ(GameObject::find("BuyTxt")->getComponent<Text>()->text, "2000");
  // Bike 2 is only on show; passing over a locked bike leaves the chosen one alone.
  EXPECT_EQ(GlobalValuesManager::choseBike, 1);

  clickButtonNamed("CarouselLeftButton");  // back on bike 1, owned
  seconds(1.0);
  EXPECT_NE(named("RideButton"), nullptr);
  EXPECT_EQ(named("BuyButton"), nullptr);
  EXPECT_EQ(named("TrySkinButton"), nullptr);

  // A press on a cell beside the middle brings that bike to the middle.
  clickButtonNamed("Bike2Button");
  seconds(1.0);
  auto* snap = GameObject::find("Content")->getComponent<ScrollRectSnapController>();
  EXPECT_EQ(snap->currentCharacter, 1);
  EXPECT_EQ(named("RideButton"), nullptr);
  EXPECT_NE(named("BuyButton"), nullptr);
}

// A screen box in canvas units: x0 < x1, y0 < y1.
struct Box {
  float x0, y0, x1, y1;
  // Strict comparisons, so boxes that only touch do not overlap: one ending at x = 100 and one
  // starting at x = 100 are apart.
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  // The common part of both boxes. If they lie apart the result is turned inside out, which
  // empty() detects: 0 to 10 clipped to 20 to 30 gives x0 = 20 and x1 = 10.
  Box clippedTo(const Box& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Takes corner 0 as the low corner and corner 2 as the high one, which holds for objects that are
// not rotated.
Box boxOf(GameObject* object) {
  std::array<Vec3, 4> corners{};
  object->rectTransform()->getWorldCorners(corners);
  return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// Where the button can be seen and pressed: its box within every clipping ancestor.
Box visibleBoxOf(GameObject* button) {
  Box box = boxOf(button);
  // Starts at the parent, so a mask on the button itself plays no part; masks may be nested and
  // each one narrows the box further.
  for (Transform* t = button->transform()->parent(); t != nullptr; t = t->parent()) {
    if (t->gameObject()->getComponent<RectMask2D>() != nullptr) box = box.clippedTo(boxOf(t->gameObject()));
  }
  return box;
}

TEST_F(MenuSceneTest, NoWidgetPlacementOfTheMainMenuCoversAButton) {
  start("Main");
  seconds(0.5);
  QmUtils* facade = QmUtils::instance.get();
  ASSERT_NE(facade, nullptr);
  GameObject* mainPanel = GameObject::find("MainPanel");
  ASSERT_NE(mainPanel, nullptr);
  std::vector<Button*> buttons;
  mainPanel->getComponentsInChildren(buttons);
  ASSERT_FALSE(buttons.empty());

  struct Placement {
    const char* what;
    // A reference to the facade's own member, so the facade must outlive the table.
    const std::shared_ptr<PrefabAsset>& prefab;
    QmAdParame record;
  };
  Transform* panel = mainPanel->transform();
  // The placements of the main panel when it opens and when the settings and level
  // selection panels close (the native icon goes on the canvas).
  const std::array<Placement, 5> placements{{
      {"more games, top 500", facade->moreGamesWidgetPrefab, QmAdParame(panel, 0, 500, -1, -1, 0.8f)},
      {"more games, top 400", facade->moreGamesWidgetPrefab, QmAdParame(panel, 0, 400, -1, -1, 0.8f)},
      {"privacy, bottom 700", facade->privacyWidgetPrefab, QmAdParame(panel, -1, -1, 0, 700)},
      {"privacy, bottom 400", facade->privacyWidgetPrefab, QmAdParame(panel, -1, -1, 0, 400)},
      {"native icon, top 300", facade->nativeIconPrefab, QmAdParame(panel->parent(), -1, 300, 0, -1)},
  }};
  for (Placement p : placements) {
    SCOPED_TRACE(p.what);
    // Stops here if the prefab did not load, before it is dereferenced below.
    ASSERT_TRUE(p.prefab);
    GameObject* view = instantiatePrefab(*p.prefab);
    ASSERT_NE(view, nullptr);
    QmUtils::setNodeTransform(view, p.record);
    const Box widget = boxOf(view);
    for (Button* button : buttons) {
      GameObject* o = button->gameObject();
      // The widgets themselves: the Parts place the icon and the privacy widget at the same edge.
      if (!o->activeInHierarchy() || o->getComponent<PrivacyWidget>() != nullptr) continue;
      const Box visible = visibleBoxOf(o);
      // A button scrolled wholly out of its mask has an empty visible box and cannot be covered,
      // so it passes whatever the widget's position.
      EXPECT_FALSE(!visible.empty() && visible.overlaps(widget)) << o->name();
    }
    // Each placement is judged alone: the view is destroyed and one frame runs before the next is
    // made.
    GameObject::destroy(view);
    seconds(kFrame);
  }
}

TEST_F(MenuSceneTest, OnTheDesktopPrivacyOpensTheGamesNoticeAndMoreGamesIsNotShown) {
  start("Main");
  seconds(0.5);
  EXPECT_EQ(named("MoreGameWidget"), nullptr);  // nothing to show on the desktop
  ASSERT_NE(named("PrivacyWidget"), nullptr);
  EXPECT_EQ(named("PrivacyNotice"), nullptr);

  ASSERT_TRUE(clickButtonNamed("PrivacyWidget"));
  seconds(0.1);
  GameObject* notice = named("PrivacyNotice");
  ASSERT_NE(notice, nullptr);
  // The notice hangs on the canvas and not on the widget that opened it.
  EXPECT_EQ(notice->transform()->parent()->gameObject()->name(), "MenuCanvas");
  const std::string& text = GameObject::find("NoticeText")->getComponent<Text>()->text;
  EXPECT_NE(text.find("settings.db"), std::string::npos) << text;

  ASSERT_TRUE(clickButtonNamed("PrivacyCloseButton"));
  seconds(0.1);
  EXPECT_EQ(named("PrivacyNotice"), nullptr);
  EXPECT_EQ(SceneManager::activeSceneName(), "Main");
}

}  // namespace
