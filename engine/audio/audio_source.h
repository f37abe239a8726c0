#pragma once

// A component that plays one clip at a time through the audio back end.
//
// Settings (clip, loop, mute, volume) may change at any time and apply to the sound
// that is playing at once, except the clip: a new clip stops the current sound.
// Playback follows the object's life: disabling the component or deactivating or
// destroying its object stops it. When the application is paused, a playing source
// pauses and resumes with the application.
// Time is real time: sources play on while the time scale is 0.

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

class AudioClip;

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void setClip(std::shared_ptr<AudioClip> clip);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  bool mute() const { return mute_; }
  void setMute(bool mute);
  // 0..1; values outside are clamped.
  float volume() const { return volume_; }
  void setVolume(float volume);
  // Plays the clip when the component is enabled (scene data). Off by default.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool value) { playOnAwake_ = value; }

  // Starts the clip from its beginning, also when it is playing or paused. Nothing
  // without a clip; a disabled source logs a warning and stays silent.
  void play();
  // Keeps the position; unPause() goes on from there. Both do nothing when idle.
  void pause();
  void unPause();
  void stop();

  // Sounding now: false when stopped, finished or paused.
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip (wraps with each loop); 0 when idle.
  float time() const;
  // Seconds played since the last play(), over every loop; 0 when idle.
  float playedSeconds() const;

  VoiceId voice() const { return voice_; }

  void onApplicationPause(bool paused) override;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1.0f;
  bool playOnAwake_ = false;
  VoiceId voice_{};
  bool pausedByApplication_ = false;
};
