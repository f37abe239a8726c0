#pragma once

// The coin-reward panel of the menu and the level screens: a rewarded video pays 2000
// coins. It slides in and out like every screen; its object stays active.

#include "engine/core/component.h"
#include "engine/core/object.h"

class GameObject;
class Image;

class RewardPanel : public Behaviour {
 public:
  static constexpr int kVideoCoins = 2000;

  Ref<Image> bk;
  Ref<GameObject> watchVideoSuccessMsg;
  Ref<GameObject> watchVideoFailMsg;
  Ref<GameObject> mainPanel;  // parent of the more-games widget placed on closing

  void Show();
  void showAD();
  void Close();
  void RewardCoin();
};
