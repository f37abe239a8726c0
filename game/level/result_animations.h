#pragma once

// The win banner: slides in with the win sound, and 1 s later moves away and opens the
// win screen.

#include "engine/core/component.h"
#include "engine/core/object.h"

class FinishPanel;
class GameObject;
class Image;

class WinAni : public Behaviour {
 public:
  static constexpr float kFinishPanelDelaySeconds = 1.0f;

  Ref<Image> bk;
  Ref<FinishPanel> finishPanel;
  Ref<GameObject> losePanel;

  void Show();
  void ShowFinishPanel();

  // From Show on: the level was won.
  bool showing() const { return showing_; }

 private:
  bool showing_ = false;
};

// The lose animation: when shown, its failure picture fades in over 1 s; at 1.2 s it
// fades out, the animation hides itself and the lose screen opens.
class GameOverPanel;

class LoseAni : public Behaviour {
 public:
  static constexpr float kCloseDelaySeconds = 1.2f;

  Ref<Image> failImg;
  Ref<GameOverPanel> gameOverPanel;

  void Close();

 protected:
  void onEnable() override;
};
