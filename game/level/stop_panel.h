#pragma once

// The pause screen: slides in and freezes the game 0.5 s later; its switches turn the
// music and the sound effects on and off (saved at once); Close resumes the ride and
// Home leaves for the menu.

#include "engine/core/component.h"
#include "engine/core/object.h"

class GameObject;
class Image;

class StopPanel : public Behaviour {
 public:
  static constexpr float kFreezeDelaySeconds = 0.5f;

  Ref<GameObject> soundBanned;
  Ref<GameObject> musicBanned;
  Ref<Image> bk;

  void Show();
  void showAD();
  void StopTime();
  void Close();
  void SoundBtnClick();
  void MusicBtnClick();
  void HomeBtn();
  void HideAd();

  // Between Show and Close.
  bool showing() const { return showing_; }

 protected:
  void onEnable() override;

 private:
  bool showing_ = false;
};
