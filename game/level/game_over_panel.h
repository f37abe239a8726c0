#pragma once

// The lose screen: opened by the lose animation, it reports the failure, places its ads
// and offers the continue video (UIManager::Continue), restart and the coin reward.

#include "engine/core/component.h"
#include "engine/core/object.h"

class GameObject;
class Image;
class Text;

class GameOverPanel : public Behaviour {
 public:
  Ref<Text> cointxt;
  Ref<GameObject> rewardPanel;
  Ref<GameObject> finishPanel;  // hidden while this screen shows
  Ref<Image> bk;
  Ref<GameObject> coverPanel;

  void Show();
  void ShowAd();
  // On continue: slides away and shows finishPanel again.
  void Close();
  void RewardBtn();

  // Between Show and Close.
  bool showing() const { return showing_; }

 protected:
  void onEnable() override;
  void update() override;

 private:
  bool showing_ = false;
};
