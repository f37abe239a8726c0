/*
 * Runs the win screen on two separate tracks: a coroutine that animates stars and reward texts,
 * and a payout kept in rewardTotal_ and paidCoins_. Show fixes the total before it starts the
 * coroutine, so onDisable can pay the right amount however far the animation got. Both the video
 * callback and onDisable go through payUpTo, which pays only the difference to what was already
 * paid. Unlocking the next level and saving the stars wait for the end of the coroutine.
 */
#include "game/level/finish_panel.h"
#include "game/common/object_refs.h"

#include <charconv>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/common/screen_slide.h"
#include "game/menu/reward_panel.h"
#include "game/state/global_values_manager.h"

namespace {

using G = GlobalValuesManager;

constexpr float kIconTop = 300.0f;
constexpr const char* kLevelReward = "200";

// The strings feed the count-up texts and coins feeds the payout, so the two forms of a total must
// be changed together. The level reward of 200 is part of each total: with a bonus of 50 the row
// holds 250.
struct RewardRow {
  const char* timeBonus;
  const char* total;
  int coins;  // the total as a number
};
// By star count, 1 to 3.
constexpr RewardRow kRewardRows[] = {{"0", "200", 200}, {"50", "250", 250}, {"100", "300", 300}};

void playRewardStep() {
  if (MusicManager* sound = GameServices::sound()) sound->PlaySound(SoundId::RewardStep, false);
}

void count(const Ref<Text>& text, const char* endText, float seconds) {
  if (Text* t = text.get()) Tween::countText(t, endText, seconds);
}

void payCoins(int amount) {
  if (GlobalValuesManager* state = G::instance.get()) state->AddCoin(amount);
}

}  // namespace

// Drops spaces at both ends and one leading plus sign, then requires the number to fill the rest:
// " +50 " gives 50, while "50x", an empty text and a null pointer give false. Use amount only
// after true, since "50x" still writes 50 into it.
bool rewardAmount(const Text* text, int& amount) {
  if (text == nullptr) return false;
  const std::string& s = text->text;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  while (first != last && *first == ' ') ++first;
  while (last != first && last[-1] == ' ') --last;
  if (first != last && *first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, amount);
  return error == std::errc() && end == last && first != last;
}

int FinishPanel::starsFor(float remainSeconds) {
  if (remainSeconds >= kThreeStarSeconds) return 3;
  if (remainSeconds >= kTwoStarSeconds) return 2;
  return 1;
}

// Out-of-range counts are clamped to the table: 0 stars reads the first row (200), 4 stars the
// last (300).
int FinishPanel::totalFor(int stars) { return kRewardRows[stars < 1 ? 0 : stars > 3 ? 2 : stars - 1].coins; }

void FinishPanel::Show() {
  ShowAd();
  ScreenSlide::in(bk.get(), kSlideSeconds);
  G::isContinueTime = false;
  if (MusicManager* sound = GameServices::sound()) sound->PauseCountingSound();
  starLevel = SaveKeys::starLevel(G::currentLevel);
  isReward = false;
  rewardTotal_ = totalFor(starsFor(G::remainTime));
  // Must go back to 0 for each win, or payUpTo would hold back coins already counted for an
  // earlier one.
  paidCoins_ = 0;
  savedStars_ = 0;
  if (Text* text = cointxt.get()) text->text = std::to_string(G::coin);
  startCoroutine(countReward());
}

void FinishPanel::ShowAd() {
  if (QmAdManager* ads = GameServices::ads()) {
    ads->hideCustomAd(QmAdLocation::Level);
    ads->hideCustomAd(QmAdLocation::Skin);
    ads->showBannerAd(QmAdLocation::Over);
  }
  GameServices::showMoreGamesUnder(transform());
  GameServices::showNativeIconAt(kIconTop);
}

void FinishPanel::update() {
  if (!G::changeCoin) return;
  if (Text* text = cointxt.get()) text->text = std::to_string(G::coin);
  // The flag is shared with the lose screen, and whichever panel's update sees it first clears it
  // for both.
  G::changeCoin = false;
}

void FinishPanel::RewardBtn() {
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
  if (GameObject* panel = rewardPanel.get()) {
    if (auto* reward = panel->getComponent<RewardPanel>()) reward->Show();
  }
  setActive(coverPanel, true);
}

void FinishPanel::DoubleCoin() {
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
  // Once per win: the doubled reward is paid already.
  if (isReward) return;
  // The video can end after this panel is gone, so the callbacks hold a reference and test it
  // instead of capturing the raw pointer.
  Ref<FinishPanel> self(this);
  RewardVideoCallBack callBack(
      [self] {
        FinishPanel* panel = self.get();
        if (panel == nullptr) return;
        // Tested again because two videos may be requested before either succeeds. If onDisable
        // has already paid 250, payUpTo(500) adds the other 250.
        if (!panel->isReward) {
          panel->isReward = true;
          panel->payUpTo(2 * panel->rewardTotal_);
        }
        setActive(panel->watchVideoSuccessMsg, true);
      },
      [self](const std::string&) {
        if (FinishPanel* panel = self.get()) setActive(panel->watchVideoFailMsg, true);
      });
  if (QmAdManager* ads = GameServices::ads()) {
    ads->showReardVideoAd(std::move(callBack));
  } else {
    callBack.fail("no ad manager");
  }
}

void FinishPanel::onDisable() {
  if (!isReward) payUpTo(rewardTotal_);
}

void FinishPanel::payUpTo(int coins) {
  if (coins <= paidCoins_) return;
  payCoins(coins - paidCoins_);
  paidCoins_ = coins;
}

void FinishPanel::showStar(int index) { setActive(starList[static_cast<std::size_t>(index)], true); }

// With the default countTime of 0.5 s, the stars are saved and nextBtn appears about 2 s after
// Show: a 1 s delay and two counts.
Routine FinishPanel::countReward() {
  co_await WaitForSeconds{kFirstCountDelaySeconds};

  starCount = starsFor(G::remainTime);
  const RewardRow& row = kRewardRows[starCount - 1];

  showStar(0);
  playRewardStep();
  count(leveltxt, kLevelReward, countTime);
  co_await WaitForSeconds{countTime};

  if (starCount >= 2) {
    playRewardStep();
    showStar(1);
  }
  count(timetxt, row.timeBonus, countTime);
  co_await WaitForSeconds{countTime};
  if (starCount == 3) {
    playRewardStep();
    showStar(2);
  }
  count(sumtxt, row.total, countTime);

  // Only a win on the newest unlocked level opens another, so replaying level 3 with level 7
  // unlocked changes nothing. The last level has no successor.
  if (G::unlockLevel == G::currentLevel && G::currentLevel != G::maxLevel) {
    if (GlobalValuesManager* state = G::instance.get()) state->UnlockLevel();
  }
  SettingsStore& store = SettingsStore::active();
  // A stored 3 survives a run rated 2, while savedStars_ below still reports the 2 of this run.
  if (!store.hasKey(starLevel) || store.getInt(starLevel) < starCount) store.setInt(starLevel, starCount);
  savedStars_ = starCount;
  setActive(nextBtn, true);
  GameServices::reportGameWin(G::currentLevel);
  Log::info("StarLevel" + std::to_string(store.getInt(starLevel)));
}
