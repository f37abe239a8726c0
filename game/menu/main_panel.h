#pragma once

// The main menu panel: its ads and widgets while it is shown, and the start button,
// which loads the saved level.

#include "engine/core/component.h"
#include "engine/core/object.h"

class Image;
class Text;

class MainPanel : public Behaviour {
 public:
  static constexpr float kMoreGamesTop = 500.0f;
  static constexpr float kIconTop = 300.0f;
  static constexpr float kPrivacyBottom = 700.0f;

  Ref<Text> cointxt;
  Ref<Image> bk;

  void ShowAd();
  void HideAd();
  // Loads "Level" + the saved "CurrentLevel" (0 when the key is missing).
  void StartGame();

 protected:
  void onEnable() override;
  void update() override;
};
