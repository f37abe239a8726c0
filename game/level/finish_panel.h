#pragma once

// The win screen: rates the run with one to three stars by the time left, counts up
// the level reward, the time bonus and the total, unlocks the next level, keeps the
// best stars of the level in the store, and pays the total when the screen goes away
// (its object disabled), or twice the total at once after the double-coin video.
//
//   remainTime   stars   level   time   total
//   >= 15 s        3     "200"  "100"  "300"
//   >= 10 s        2     "200"   "50"  "250"
//   <  10 s        1     "200"    "0"  "200"
// The total is the row's, fixed when the screen shows (the ride is over, the time left
// no longer changes), not the number the count-up has reached: leaving while it counts
// pays the whole total, once. The double-coin video pays twice the total at most once
// per win; a second video that succeeds pays nothing more.

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class GameObject;
class Image;
class Text;

class FinishPanel : public Behaviour {
 public:
  static constexpr float kSlideSeconds = 0.6f;
  static constexpr float kFirstCountDelaySeconds = 1.0f;
  static constexpr float kThreeStarSeconds = 15.0f;
  static constexpr float kTwoStarSeconds = 10.0f;

  Ref<Text> cointxt;
  Ref<GameObject> rewardPanel;
  bool isReward = false;
  int starCount = 0;
  std::array<Ref<GameObject>, 3> starList{};
  std::string starLevel;
  Ref<Text> timetxt;
  Ref<Text> leveltxt;
  Ref<Text> sumtxt;
  Ref<Image> bk;
  Ref<GameObject> coverPanel;
  float countTime = 0.5f;
  Ref<GameObject> watchVideoSuccessMsg;
  Ref<GameObject> watchVideoFailMsg;
  Ref<GameObject> nextBtn;

  // Stars for the time left on the countdown.
  static int starsFor(float remainSeconds);
  // The total reward of a win with `stars` (1 to 3): 200, 250 or 300.
  static int totalFor(int stars);

  // The stars of this run once the screen has rated it and saved them (0 before).
  int savedStars() const { return savedStars_; }
  // Coins paid for this win so far.
  int paidCoins() const { return paidCoins_; }

  void Show();
  void ShowAd();
  void RewardBtn();
  void DoubleCoin();

 protected:
  void update() override;
  void onDisable() override;

 private:
  Routine countReward();
  void showStar(int index);
  // Pays what is missing for this win to have paid `coins` in all.
  void payUpTo(int coins);

  int rewardTotal_ = 0;  // coins this win earns, from Show on; 0 without a win
  int paidCoins_ = 0;
  int savedStars_ = 0;
};

// The whole number a reward text shows, or false when it shows something else.
bool rewardAmount(const Text* text, int& amount);
