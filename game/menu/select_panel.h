#pragma once

// The level selection panel: slides in over the menu (hiding nothing but covering the
// bike carousel), starts a chosen level, and slides out bringing the carousel back.

#include "engine/core/component.h"
#include "engine/core/object.h"

class GameObject;
class Image;

class SelectPanel : public Behaviour {
 public:
  static constexpr float kMoreGamesTop = 400.0f;
  static constexpr float kIconTop = 300.0f;
  static constexpr float kPrivacyBottom = 400.0f;

  Ref<GameObject> bikeScroll;  // the bike carousel
  Ref<Image> bk;
  Ref<GameObject> mainPanel;  // parent of the more-games widget

  void Show();
  void showAD();
  void Close();
  void ShowAd();
  void HideAd();
  // Makes `levelnum` the current and saved level and loads it.
  void LoadScene(int levelnum);
  // Loads the saved "CurrentLevel".
  void StartGame();
};

// Loads "Level" + the saved "CurrentLevel" (0, which no scene has, when the key is
// missing) and makes it the level being played. Shared by the menu's start buttons.
void startSavedLevel();
