#pragma once

// The menu's settings panel: the music and sound switches, with a mark over each one
// that is off. It waits off screen and slides in and out like every screen.

#include "engine/core/component.h"
#include "engine/core/object.h"

class GameObject;
class Image;

class SetPanel : public Behaviour {
 public:
  static constexpr float kPrivacyBottom = 400.0f;
  static constexpr float kIconTop = 300.0f;

  Ref<GameObject> soundBanned;
  Ref<GameObject> musicBanned;
  Ref<GameObject> mainPanel;  // parent of the widgets placed on closing
  Ref<Image> bk;

  void Show();
  void Close();
  // The switches play no click.
  void SoundBtnClick();
  void MusicBtnClick();

 protected:
  // Shows the marks of the switches that are off; hides neither.
  void onEnable() override;
};
