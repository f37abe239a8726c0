#pragma once

// The shop cell of one bike: its lock state and price, and the choose and buy actions.
// A bike is owned (bike 1, or saved "UnlockBike" + id = 1), tried (its id in the
// game state's tryBikes) or locked. The menu's buy, try-skin and ride buttons are
// shared by every cell; each cell shows or hides them for its bike.

#include "engine/core/component.h"
#include "engine/core/object.h"

class GameObject;
class Text;

class BikeGrid : public Behaviour {
 public:
  Ref<GameObject> lockBikeImg;
  Ref<GameObject> unlockBikeImg;
  int bikeId = 1;  // 1..BikeRoster::kCount
  int price = 0;   // coins
  Ref<GameObject> buyBtn;
  Ref<GameObject> starBtn;  // shown when the bike on show may be ridden
  Ref<GameObject> rewardPanel;
  Ref<GameObject> trySkinBtn;
  Ref<Text> buytxt;

  // Puts the bike on show: chosen when owned, shown as tried, or offered for sale.
  void ChoseBike();
  // With enough coins buys the bike and rides it; with too few opens the coin-reward
  // panel and changes nothing else.
  void Buy();

  // Whether the bike is bought (bike 1 always is).
  bool owned() const;
  // Whether the bike was unlocked for trial.
  bool tried() const;

 protected:
  void onEnable() override;
};
