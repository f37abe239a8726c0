/*
 * Runs level code without sound output, real ads or scene files. The LevelTest constructor
 * replaces the global services and resets the static state, then loads an empty level and adds the
 * state and sound objects. A test next calls buildLevel for the screens, changes flags or calls
 * handlers, and moves time on with frames or seconds. Results are read from the screen pointers,
 * the settings store, the log capture and the ad agent. The destructor undoes the global settings
 * before the members they point to are destroyed.
 */
#pragma once

// Shared set-up of the level-play tests: an engine with the game state, a sound
// manager with silent clips, an ad manager whose back end records every request and
// holds the last rewarded-video callback for the test to settle, empty level and menu
// scenes to load, and the level's screens built in code and wired as the level
// template wires them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/music_manager.h"
#include "game/level/finish_panel.h"
#include "game/level/game_over_panel.h"
#include "game/level/input_panel.h"
#include "game/level/result_animations.h"
#include "game/level/stop_panel.h"
#include "game/level/time_over_panel.h"
#include "game/level/ui_manager.h"
#include "game/state/global_values_manager.h"
#include "sdk/qm_ad_manager.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"
#include "tests/sdk/sdk_test_support.h"

// Records like RecordingAgent and keeps the last video's callback.
class VideoAgent : public RecordingAgent {
 public:
  // The base gets a copy to record the call; only then is the callback moved into pending, where a
  // later request replaces it.
  void showReardVideo(std::optional<RewardVideoCallBack> callBack) override {
    RecordingAgent::showReardVideo(callBack);
    pending = std::move(callBack);
  }
  // The callback is moved out and pending is cleared before the call, so a request made from
  // inside the callback is kept. Settling twice for one request fails the assertion.
  void succeedVideo() {
    ASSERT_TRUE(pending.has_value());
    auto callBack = std::move(*pending);
    pending.reset();
    callBack.succeed();
  }
  // Settles the request like succeedVideo, but through the fail callback with a message, so tests
  // can follow the path without a reward.
  void failVideo() {
    ASSERT_TRUE(pending.has_value());
    auto callBack = std::move(*pending);
    pending.reset();
    callBack.fail("激励视频加载失败！");
  }
  // Compares whole strings, arguments included: "banner 6" does not count "banner 5".
  int count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  std::optional<RewardVideoCallBack> pending;
};

// The level's screens, wired as in the level template.
struct LevelScreens {
  // The struct owns none of these objects; they live in the current scene. A test that loads a
  // scene again has to call buildLevel again for fresh pointers.
  UIManager* ui = nullptr;
  GameObject* inputPanelObject = nullptr;
  InputPanel* inputPanel = nullptr;
  Text* secondTxt = nullptr;
  Text* msecondTxt = nullptr;
  TimeOverPanel* timeOver = nullptr;
  WinAni* winAni = nullptr;
  GameObject* loseAniObject = nullptr;
  LoseAni* loseAni = nullptr;
  FinishPanel* finish = nullptr;
  std::array<GameObject*, 3> stars{};
  GameObject* nextBtn = nullptr;
  GameOverPanel* gameOver = nullptr;
  StopPanel* stop = nullptr;
  GameObject* soundBanned = nullptr;
  GameObject* musicBanned = nullptr;
  GameObject* successMsg = nullptr;
  GameObject* failMsg = nullptr;
};

// Base fixture for tests that need a running level. Its members are built before the constructor
// body runs, so the log capture also holds the output of the set-up itself.
class LevelTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kMaxLevel = 10;

  // The order matters: silent audio and the settings store are in place before any component is
  // created, and the scenes are registered before the first one is loaded.
  LevelTest() {
    Log::setEchoToStderr(false);
    AudioSystem::useSilent();
    SettingsStore::install(&store);
    resetGameStatics();
    QmUtils::Reset();
    QmTimer::Reset();
    QmUtils::qmTool = std::make_unique<FakeTool>(nlohmann::json{{"native_icon_refresh_time", 30}});
    QmUtils::show_log_to_console = true;
    QmUtils::luanch_time = 0;
    QmUtils::commonIsInit = true;
    auto agentOwner = std::make_unique<VideoAgent>();
    // The raw pointer is taken before ownership moves into the ad manager; tests use it to read
    // calls and settle videos.
    agent = agentOwner.get();
    QmUtils::adManager = std::make_unique<QmAdManager>(std::move(agentOwner));
    // Drops anything recorded while the manager was being created, so counts start from the test's
    // own actions.
    agent->calls.clear();

    // The builders return an empty SceneBuild, so loading one of these scenes brings in no objects
    // of its own.
    for (int level = 1; level <= kMaxLevel; ++level) {
      SceneManager::registerScene(SceneNames::level(level), [](std::string_view) { return SceneBuild{}; });
    }
    SceneManager::registerScene(SceneNames::Main, [](std::string_view) { return SceneBuild{}; });
    SceneManager::loadSceneNow(SceneNames::level(1));
    makeStateAndSound();
  }

  // Takes the store out of use while it still exists. Its owner, this fixture, destroys it only
  // after this body has run.
  ~LevelTest() override {
    resetGameStatics();
    QmUtils::Reset();
    QmTimer::Reset();
    SettingsStore::install(nullptr);
    Log::setEchoToStderr(true);
  }

  // Static values outlive a fixture, so they are reset before and after each test, and table tests
  // call this between rows. It does not touch maxLevel, musicOn, soundOn or the settings store; a
  // test that depends on those sets them itself.
  static void resetGameStatics() {
    using G = GlobalValuesManager;
    G::isGameOver = G::isFinish = G::isOverPanelShow = G::isOverTime = false;
    G::IsBraking = G::isSpeedUp = G::IsRotatingCW = G::IsRotatingCCW = false;
    G::isContinueTime = G::isTrySkin = false;
    // With both flags false the first-ride guides stay off unless a test asks for them.
    G::firstTimePlayLevelOne = G::firstTimePlayLevelTwo = false;
    G::changeCoin = false;
    G::coin = 0;
    G::remainTime = 0.0f;
    G::currentLevel = 1;
    G::unlockLevel = 1;
    G::tryBikes = {};
    MusicManager::hasCounting = false;
    Time::setTimeScale(1.0f);
  }

  // The game state (as the loading scene makes it) and a sound manager with silent clips.
  void makeStateAndSound() {
    auto stateObject = std::make_unique<GameObject>("GlobalValuesManager");
    // MaxLevel is set before the object's first frame and equals the number of level scenes
    // registered above.
    stateObject->addComponent<GlobalValuesManager>()->MaxLevel = kMaxLevel;
    auto soundObject = std::make_unique<GameObject>("MusicManager");
    auto* music = soundObject->addComponent<MusicManager>();
    for (int i = 0; i < 14; ++i) music->clipList.push_back(AudioClip::silence("clip" + std::to_string(i), 1.0f));
    std::vector<std::unique_ptr<GameObject>> batch;
    batch.push_back(std::move(stateObject));
    batch.push_back(std::move(soundObject));
    // The objects are built outside any scene and handed to the engine as a batch, not made in the
    // current scene, so tests can load scenes again and keep the state and sound objects.
    engine.adopt(batch);
    engine.frame(kFrame);  // their first frame: the store's defaults
    // Set again after that first frame, so the test's expected log lines stay off stderr whatever
    // the frame did to the setting.
    Log::setEchoToStderr(false);
  }

  // The active flag is set before the caller adds components, so a component added to an object
  // made with active = false starts out hidden.
  static GameObject* uiObject(const char* name, Transform* parent = nullptr, bool active = true) {
    GameObject* o = GameObject::createWith<RectTransform>(name, parent);
    o->setActive(active);
    return o;
  }
  static Text* text(const char* name, Transform* parent, const char* initial = "") {
    auto* t = uiObject(name, parent)->addComponent<Text>();
    t->text = initial;
    return t;
  }
  static Image* image(const char* name, Transform* parent) { return uiObject(name, parent)->addComponent<Image>(); }

  // Builds every screen of a level; `longPanel` uses the 60-second control panel.
  LevelScreens buildLevel(bool longPanel = false) {
    LevelScreens s;
    GameObject* canvas = uiObject("Canvas");
    Transform* root = canvas->transform();

    s.successMsg = uiObject("WatchVideoSuccessMsg", root, false);
    s.failMsg = uiObject("WatchVideoFailMsg", root, false);

    GameObject* stopObject = uiObject("StopPanel", root);
    Image* stopBk = image("bk", stopObject->transform());
    s.soundBanned = uiObject("SoundBanned", stopObject->transform(), false);
    s.musicBanned = uiObject("MusicBanned", stopObject->transform(), false);
    s.stop = stopObject->addComponent<StopPanel>();
    s.stop->bk = stopBk;
    s.stop->soundBanned = s.soundBanned;
    s.stop->musicBanned = s.musicBanned;

    // Created hidden so that its texts and pause screen are wired before it is first shown.
    // Showing it places ads at once, without waiting for a frame.
    s.inputPanelObject = uiObject("InputPanel", root, false);
    s.secondTxt = text("SecondTxt", s.inputPanelObject->transform());
    s.msecondTxt = text("MsecondTxt", s.inputPanelObject->transform());
    // The long panel is handled through the same InputPanel pointer, so the wiring below is the
    // same for both.
    s.inputPanel = longPanel ? s.inputPanelObject->addComponent<InputPanelSevenTeen>()
                             : s.inputPanelObject->addComponent<InputPanel>();
    s.inputPanel->stopPanel = stopObject;
    s.inputPanel->secondTxt = s.secondTxt;
    s.inputPanel->msecondTxt = s.msecondTxt;

    GameObject* finishObject = uiObject("FinishPanel", root);
    s.finish = finishObject->addComponent<FinishPanel>();
    s.finish->bk = image("bk", finishObject->transform());
    s.finish->cointxt = text("CoinTxt", finishObject->transform());
    s.finish->leveltxt = text("LevelTxt", finishObject->transform(), "0");
    s.finish->timetxt = text("TimeTxt", finishObject->transform(), "0");
    s.finish->sumtxt = text("SumTxt", finishObject->transform(), "0");
    for (int i = 0; i < 3; ++i) {
      s.stars[static_cast<std::size_t>(i)] = uiObject("Star", finishObject->transform(), false);
      s.finish->starList[static_cast<std::size_t>(i)] = s.stars[static_cast<std::size_t>(i)];
    }
    s.nextBtn = uiObject("NextButton", finishObject->transform(), false);
    s.finish->nextBtn = s.nextBtn;
    // Length of one counting step in seconds. The result tests build their waits on it: three
    // steps take 1.5 s.
    s.finish->countTime = 0.5f;
    s.finish->watchVideoSuccessMsg = s.successMsg;
    s.finish->watchVideoFailMsg = s.failMsg;

    GameObject* gameOverObject = uiObject("GameOverPanel", root);
    s.gameOver = gameOverObject->addComponent<GameOverPanel>();
    s.gameOver->bk = image("bk", gameOverObject->transform());
    s.gameOver->cointxt = text("CoinTxt", gameOverObject->transform());
    // The lose screen holds the finish screen as an object, to hide and show it, while WinAni
    // below holds the FinishPanel component.
    s.gameOver->finishPanel = finishObject;

    GameObject* winObject = uiObject("WinAni", root);
    s.winAni = winObject->addComponent<WinAni>();
    s.winAni->bk = image("bk", winObject->transform());
    s.winAni->finishPanel = s.finish;
    s.winAni->losePanel = gameOverObject;

    s.loseAniObject = uiObject("LoseAni", root, false);
    s.loseAni = s.loseAniObject->addComponent<LoseAni>();
    s.loseAni->failImg = image("FailImg", s.loseAniObject->transform());
    s.loseAni->gameOverPanel = s.gameOver;

    GameObject* uiManagerObject = uiObject("UIManager", root);
    s.ui = uiManagerObject->addComponent<UIManager>();
    s.ui->loseAni = s.loseAniObject;
    s.ui->winAni = s.winAni;
    s.ui->inputPanel = s.inputPanelObject;
    s.ui->leveltxt = text("LevelNumber", root);
    s.ui->gameOverPanel = s.gameOver;
    s.ui->watchVideoSuccessMsg = s.successMsg;
    s.ui->watchVideoFailMsg = s.failMsg;

    GameObject* timeOverObject = uiObject("TimeOverPanel", root);
    s.timeOver = timeOverObject->addComponent<TimeOverPanel>();
    s.timeOver->bk = image("bk", timeOverObject->transform());
    s.timeOver->uiManager = s.ui;
    s.timeOver->watchVideoSuccessMsg = s.successMsg;
    s.timeOver->watchVideoFailMsg = s.failMsg;
    // The two refer to each other, so this link can be set only after both exist.
    s.ui->timeOverPanel = timeOverObject;

    s.inputPanelObject->setActive(true);  // the level starts with the controls up
    return s;
  }

  void frames(int count) { engine.runFrames(count, kFrame); }
  // Rounds to the nearest whole frame: 0.55 s gives 33 frames. Without the added half, a product
  // such as 32.9999 would be cut to 32.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  // Declared before the engine, so it is destroyed after it.
  SettingsStore store;
  Engine engine;
  VideoAgent* agent = nullptr;
  Log::Capture log;
};
