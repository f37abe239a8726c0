#pragma once

// Small panel behaviours of the menu and level screens.

#include "engine/core/component.h"
#include "engine/core/object.h"

// An input cover: shown while a panel slides in, it takes the touches and goes away by
// itself 0.5 s (scaled) after it was shown.
class CoverPanel : public Behaviour {
 public:
  static constexpr float kCloseDelaySeconds = 0.5f;

  void Close();

 protected:
  void onEnable() override;
};

// A message box: its button calls Close, which hides the box.
class MsgShow : public Behaviour {
 public:
  void Close();

  // Message boxes shown now (enabled and active), in every scene.
  static int shownCount();

 protected:
  void onEnable() override;
  void onDisable() override;
};

// The box that asks whether to leave the game (Escape in the main menu). Show opens it,
// Quit ends the game after this frame (quit moments and a save point first, so nothing
// is lost), Close goes back to the menu.
class QuitBox : public Behaviour {
 public:
  void Show();
  void Quit();
  void Close();
};

// Grows its object to the local scale (1, 1, 0) over 1 s each time it is enabled, from
// the scale scene data gives it.
class StarLight : public Behaviour {
 public:
  static constexpr float kSeconds = 1.0f;

 protected:
  void onEnable() override;
};

// A level loader that survives scene loads. Nothing in the game calls LoadScene; a
// scene button may.
class GameManager : public Behaviour {
 public:
  static inline Ref<GameManager> instance;

  // Makes `levelnum` the current and saved level and loads it, without a level report.
  void LoadScene(int levelnum);

 protected:
  void start() override;
};
