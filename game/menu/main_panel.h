#pragma once

// The main menu panel: the coin display, its ads and widgets while it is shown, and
// the buttons for settings, the coin reward, start, buy, and the try-skin video.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/state/bike_roster.h"

class BikeGrid;
class GameObject;
class Image;
class Text;

class MainPanel : public Behaviour {
 public:
  static constexpr float kMoreGamesTop = 500.0f;
  static constexpr float kIconTop = 300.0f;
  static constexpr float kPrivacyBottom = 700.0f;

  Ref<GameObject> rewardPanel;  // scene field "RewardPanel"
  Ref<GameObject> setPanel;     // scene field "SetPanel"
  Ref<Text> cointxt;
  // The shop cells of the bikes for sale: bike B at element B - BikeRoster::kFirstForSale.
  std::array<Ref<BikeGrid>, BikeRoster::kForSale> bikeGridList{};
  Ref<Image> bk;
  Ref<GameObject> cover;
  Ref<GameObject> buyBtn;
  Ref<GameObject> trySkinBtn;
  Ref<GameObject> starBtn;
  Ref<GameObject> watchVideoSuccessMsg;
  Ref<GameObject> watchVideoFailMsg;

  void ShowAd();
  void HideAd();
  void SetBtnClick();
  void AddCoin();
  // Loads "Level" + the saved "CurrentLevel" (0 when the key is missing).
  void StartGame();
  // Buys the bike on show.
  void Buy();
  // A rewarded video unlocks the bike on show for a trial.
  void TrySkin();

 protected:
  void onEnable() override;
  void start() override;
  void update() override;

 private:
  // The shop cell of a bike, or nullptr for bike 1 and ids that are no bike.
  BikeGrid* gridOf(int bikeId) const;
  void trySkinSucceeded();
};
