/*
 * Builds a whole menu without a scene file and lets tests look at what it did. buildMenu creates
 * the objects, adds the panel components, links them by pointer and hands the lot back in a
 * MenuScreens, which a test then drives by calling panel methods directly. Results are read from
 * the widgets, the store and the captured log, where servicesCalls picks out ad and widget lines.
 * The click helpers go through the MusicManager instance. State that a panel reads when it is
 * enabled has to be set before buildMenu is called.
 */
#pragma once

// Shared set-up of the menu tests: the level-play fixture's engine, game state, sound
// manager and recording ad back end, plus the menu's panels built in code and wired
// as the menu scene wires them.

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "game/menu/bike_grid.h"
#include "game/menu/main_panel.h"
#include "game/menu/reward_panel.h"
#include "game/menu/select_panel.h"
#include "game/menu/set_panel.h"
#include "game/menu/small_panels.h"
#include "tests/game/level/level_test_support.h"

// The parts of one bike's cell in the carousel. The pointers are plain and nothing is deleted
// through them.
struct BikeCell {
  GameObject* object = nullptr;
  BikeGrid* grid = nullptr;
  GameObject* lockImg = nullptr;
  GameObject* unlockImg = nullptr;
};

// What buildMenu made, by role. It can be returned and copied by value because it holds only
// pointers, which stay valid as long as the engine keeps the objects.
struct MenuScreens {
  GameObject* canvas = nullptr;
  MainPanel* main = nullptr;
  Text* coinTxt = nullptr;
  GameObject* cover = nullptr;
  GameObject* buyBtn = nullptr;
  GameObject* trySkinBtn = nullptr;
  GameObject* starBtn = nullptr;
  Text* buyTxt = nullptr;
  GameObject* successMsg = nullptr;
  GameObject* failMsg = nullptr;
  RewardPanel* reward = nullptr;
  SetPanel* settings = nullptr;
  GameObject* soundBanned = nullptr;
  GameObject* musicBanned = nullptr;
  SelectPanel* select = nullptr;
  GameObject* bikeScroll = nullptr;
  std::array<BikeCell, 7> cells{};  // by bike id - 1
};

class MenuTest : public LevelTest {
 protected:
  // Indexed by bike id - 1: bike 1 costs 0 and bike 7, at index 6, costs 16000.
  static constexpr std::array<int, 7> kPrices{0, 2000, 4000, 6000, 9000, 12000, 16000};

  // The menu's panels; the panels' objects start active, as in the scene.
  MenuScreens buildMenu() {
    MenuScreens s;
    s.canvas = uiObject("MenuCanvas");
    Transform* root = s.canvas->transform();
    s.successMsg = uiObject("WatchVideoSuccessMsg", root, false);
    s.failMsg = uiObject("WatchVideoFailMsg", root, false);
    s.cover = uiObject("InputCover", root, false);
    // The cover object is still inactive when it gets its component, and it stays hidden after the
    // build.
    s.cover->addComponent<CoverPanel>();

    GameObject* rewardObject = uiObject("CoinRewardPanel", root);
    s.reward = rewardObject->addComponent<RewardPanel>();
    s.reward->bk = image("bk", rewardObject->transform());
    s.reward->watchVideoSuccessMsg = s.successMsg;
    s.reward->watchVideoFailMsg = s.failMsg;

    GameObject* mainObject = uiObject("MainPanel", root);
    // Created inactive so that SetPanel is not enabled before its marks are linked; it is switched
    // on at the end of the build, when it can show the right ones.
    GameObject* setObject = uiObject("SetPanel", root, false);
    s.soundBanned = uiObject("SoundBanned", setObject->transform(), false);
    s.musicBanned = uiObject("MusicBanned", setObject->transform(), false);
    s.settings = setObject->addComponent<SetPanel>();
    s.settings->bk = image("bk", setObject->transform());
    s.settings->soundBanned = s.soundBanned;
    s.settings->musicBanned = s.musicBanned;
    s.settings->mainPanel = mainObject;
    // Set here and not with the other reward fields because the main object did not exist yet at
    // that point.
    s.reward->mainPanel = mainObject;

    Transform* mainRoot = mainObject->transform();
    s.coinTxt = text("CoinTxt", mainRoot, "");
    s.buyBtn = uiObject("BuyButton", mainRoot, false);
    s.buyTxt = text("BuyTxt", s.buyBtn->transform(), "");
    s.trySkinBtn = uiObject("TrySkinButton", mainRoot, false);
    s.starBtn = uiObject("RideButton", mainRoot);
    s.bikeScroll = uiObject("BikeScroll", mainRoot);
    for (int id = 1; id <= 7; ++id) {
      BikeCell& cell = s.cells[static_cast<std::size_t>(id - 1)];
      cell.object = uiObject(("Bike" + std::to_string(id) + "Button").c_str(), s.bikeScroll->transform(), false);
      // Only bike 1 starts with the Unlocked image; the other six start with Locked. The two flags
      // are opposites, so a cell shows exactly one of them.
      cell.lockImg = uiObject("Locked", cell.object->transform(), id != 1);
      cell.unlockImg = uiObject("Unlocked", cell.object->transform(), id == 1);
      cell.grid = cell.object->addComponent<BikeGrid>();
      cell.grid->bikeId = id;
      cell.grid->price = kPrices[static_cast<std::size_t>(id - 1)];
      cell.grid->lockBikeImg = cell.lockImg;
      cell.grid->unlockBikeImg = cell.unlockImg;
      // The seven cells share one buy button, one ride button, one try button and one price text,
      // so the cell that wrote last decides what they show.
      cell.grid->buyBtn = s.buyBtn;
      cell.grid->starBtn = s.starBtn;
      cell.grid->trySkinBtn = s.trySkinBtn;
      cell.grid->rewardPanel = rewardObject;
      cell.grid->buytxt = s.buyTxt;
    }

    // Comes after the cells because its list below needs their grids.
    s.main = mainObject->addComponent<MainPanel>();
    s.main->bk = image("bk", mainRoot);
    s.main->cointxt = s.coinTxt;
    s.main->rewardPanel = rewardObject;
    s.main->setPanel = setObject;
    s.main->cover = s.cover;
    s.main->buyBtn = s.buyBtn;
    s.main->trySkinBtn = s.trySkinBtn;
    s.main->starBtn = s.starBtn;
    s.main->watchVideoSuccessMsg = s.successMsg;
    s.main->watchVideoFailMsg = s.failMsg;
    // Bike 1 is left out of the list: bike 2 goes to slot 0 and bike 7 to slot 5.
    for (int id = 2; id <= 7; ++id) s.main->bikeGridList[static_cast<std::size_t>(id - 2)] = cellOf(s, id).grid;

    GameObject* selectObject = uiObject("SelectPanel", root);
    s.select = selectObject->addComponent<SelectPanel>();
    s.select->bk = image("bk", selectObject->transform());
    s.select->bikeScroll = s.bikeScroll;
    s.select->mainPanel = mainObject;

    // Enabled once wired, as a scene load does.
    setObject->setActive(true);
    // The cells come last, after SetPanel, once every button and image they point to exists.
    for (BikeCell& cell : s.cells) cell.object->setActive(true);
    return s;
  }

  // Takes the id from 1 to 7, not an index, and does not check it. The reference is into s, so s
  // must outlive it.
  static BikeCell& cellOf(MenuScreens& s, int bikeId) { return s.cells[static_cast<std::size_t>(bikeId - 1)]; }

  // The services calls and widget placements logged since the last clear, in order.
  std::vector<std::string> servicesCalls() const {
    // Parts of log lines that mark a banner, an interstitial, a floating icon ad or a widget being
    // placed or hidden. A call whose line contains none of these is not seen by the tests.
    static const char* const kMarks[] = {"展示Banner广告",    "展示插屏广告",         "showMoreGamesWidget",
                                         "ShowPrivacyWidget", "展示原生悬浮ICON广告", "隐藏更多游戏挂件"};
    std::vector<std::string> out;
    for (const std::string& line : log.texts()) {
      for (const char* mark : kMarks) {
        if (line.find(mark) != std::string::npos) {
          out.push_back(line);
          // One match is enough; without the break a line holding two marks would be listed twice
          // and the counts would be off.
          break;
        }
      }
    }
    return out;
  }

  // Null when there is no music manager; both callers below allow for that.
  static AudioSource* clickSource() {
    MusicManager* music = MusicManager::instance.get();
    return music != nullptr ? music->clickSound.get() : nullptr;
  }
  // Also false when there is no click source at all, not only when the source is silent.
  static bool clickPlayed() {
    AudioSource* source = clickSource();
    return source != nullptr && source->isPlaying();
  }
  // Call this before the step under test, so that a click still sounding from earlier is not taken
  // for a new one.
  static void silenceClick() {
    if (AudioSource* source = clickSource()) source->stop();
  }

  // Writes only the save key: no coins are taken and no cell is told, so do it before the code
  // that reads the key runs.
  static void markBought(SettingsStore& s, int bikeId) { s.setInt(SaveKeys::unlockBike(bikeId), 1); }
};
