#pragma once

// Lets the track show through the on-screen control buttons while a level is ridden
// with keys or a game controller: the buttons (and their glyphs and outlines) fade to
// FadedOpacity of their own opacity over FadeSeconds, and come back whole at the first
// touch or mouse press. While one of the guide overlays is up the buttons stay whole,
// so the guide's hole shows them as they are. Real time: a paused game fades too.
//
// The keyboard and controller drivers call KeysInUse() when they press a control;
// scripted presses do not, so they look like fingers.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class GameObject;
class Graphic;

class ControlButtonsFade : public Behaviour {
 public:
  std::vector<Ref<GameObject>> buttons;
  std::vector<Ref<GameObject>> guides;
  float FadedOpacity = 0.33f;
  float FadeSeconds = 0.25f;

  // A key or controller pressed a riding control.
  static void KeysInUse() { keysInUse_ = true; }
  static bool KeysAreInUse() { return keysInUse_; }
  // Back to the start of the process (tests).
  static void KeysInUseCleared() { keysInUse_ = false; }
  // The opacity the buttons are drawn at now (1 whole).
  float opacity() const { return opacity_; }

 protected:
  void start() override;
  void update() override;

 private:
  struct Part {
    Ref<Graphic> graphic;
    float alpha = 1.0f;
    float outlineAlpha = 1.0f;
  };
  void apply();

  static inline bool keysInUse_ = false;
  std::vector<Part> parts_;  // filled before the first frame
  float opacity_ = 1.0f;
};
