/*
 * Runs the main menu: it draws the coin count, places the ad widgets and handles the buttons.
 * Settings, coin reward and start first hide the widgets through HideAd; the first two then raise
 * the cover and open their panel. Buying and trying a bike act on GlobalValuesManager's showBike
 * and pass the work to that bike's BikeGrid.
 */
#include "game/menu/main_panel.h"
#include "game/common/object_refs.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/common/screen_slide.h"
#include "game/menu/bike_grid.h"
#include "game/menu/reward_panel.h"
#include "game/menu/select_panel.h"
#include "game/menu/set_panel.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;

void playClick() {
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
}

template <class Panel>
Panel* panelOn(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  return o != nullptr ? o->getComponent<Panel>() : nullptr;
}
}  // namespace

void MainPanel::onEnable() { ShowAd(); }

void MainPanel::start() {
  ScreenSlide::in(bk.get());
  if (Text* text = cointxt.get()) text->text = std::to_string(G::coin);
}

void MainPanel::update() {
  // The flag is consumed here, so the text is rebuilt only after a change; start() draws the first
  // value without it.
  if (!G::changeCoin) return;
  if (Text* text = cointxt.get()) text->text = std::to_string(G::coin);
  G::changeCoin = false;
}

void MainPanel::ShowAd() {
  if (QmAdManager* ads = GameServices::ads()) ads->showBannerAd(QmAdLocation::Home);
  QmAdParame moreGames(transform(), 0.0f, kMoreGamesTop, -1.0f, -1.0f, 0.8f);
  QmUtils::showMoreGamesWidget(&moreGames);
  GameServices::showNativeIconAt(kIconTop);
  QmAdParame privacy(transform(), -1.0f, -1.0f, 0.0f, kPrivacyBottom);
  QmUtils::showPrivacyWidget(&privacy);
}

void MainPanel::HideAd() {
  QmUtils::hideMoreGamesWidget();
  if (QmAdManager* ads = GameServices::ads()) ads->hideNativeIcon();
  QmUtils::hidePrivacyWidget();
}

void MainPanel::SetBtnClick() {
  HideAd();
  setActive(cover, true);
  playClick();
  if (SetPanel* panel = panelOn<SetPanel>(setPanel)) panel->Show();
}

void MainPanel::AddCoin() {
  HideAd();
  setActive(cover, true);
  playClick();
  if (RewardPanel* panel = panelOn<RewardPanel>(rewardPanel)) panel->Show();
}

void MainPanel::StartGame() {
  HideAd();
  playClick();
  // Left set, the flag would keep BikeManager::update showing the model of showBike.
  G::showUnlockBike = false;
  startSavedLevel();
}

BikeGrid* MainPanel::gridOf(int bikeId) const {
  if (bikeId < BikeRoster::kFirstForSale || !BikeRoster::isBike(bikeId)) return nullptr;
  return bikeGridList[static_cast<std::size_t>(bikeId - BikeRoster::kFirstForSale)].get();
}

void MainPanel::Buy() {
  playClick();
  // Bike 1 has no shop cell and is never for sale.
  if (BikeGrid* grid = gridOf(G::showBike)) grid->Buy();
}

void MainPanel::TrySkin() {
  Log::info("试用皮肤");
  // The callbacks hold a Ref, not a raw pointer, because the panel may be gone when the video
  // reports back; get() is then null and the panel is skipped.
  Ref<MainPanel> self(this);
  RewardVideoCallBack callBack(
      [self] {
        if (MainPanel* panel = self.get()) panel->trySkinSucceeded();
      },
      [self](const std::string&) {
        if (MainPanel* panel = self.get()) setActive(panel->watchVideoFailMsg, true);
        Log::info("激励视频播放失败");
      });
  if (QmAdManager* ads = GameServices::ads()) {
    ads->showReardVideoAd(std::move(callBack));
  } else {
    // Without an ad manager the failure callback runs at once, so the player still gets the
    // failure message.
    callBack.fail("no ad manager");
  }
}

void MainPanel::trySkinSucceeded() {
  G::isTrySkin = true;
  G::isTrySkinInMainPanel = true;
  // A 0 marks a free slot and the first one takes the bike. This must precede ChoseBike(), since a
  // bike counts as tried through this list.
  for (int& slot : G::tryBikes) {
    if (slot != 0) continue;
    slot = G::showBike;
    break;
  }
  G::tryBikeId = G::showBike;
  if (BikeGrid* grid = gridOf(G::tryBikeId)) grid->ChoseBike();
  // These buttons are shared with the cells, so they are set after ChoseBike() to have the last
  // word.
  setActive(buyBtn, false);
  setActive(trySkinBtn, false);
  setActive(starBtn, true);
  setActive(watchVideoSuccessMsg, true);
  Log::info("激励视频播放成功");
}
