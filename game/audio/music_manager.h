#pragma once

// The game's one sound maker: background music, button click, countdown ticking, the
// engine loop, the loud rider sounds and the one-shot effects. Other components call
// it through `instance` with a sound id (the index into `clipList`):
//
//   0 background music   1 click        2 countdown tick   3 unused   4 fail
//   5 engine loop        6 reward step  7 time over        8 level won
//   9, 10, 11 crash (9 picks one of the three at random)   12 flip    13 in the air
//
// Each kind of sound has its own scene object, made by name on first use:
// "BkMusic", "ClickSound" and "CharacterSoundObj" survive scene loads; "TimeCounterSound",
// "engineObj" and "Sound" (one new source per PlaySound call) belong to the scene in
// which they were made and die with it, and the next call makes them anew.
// Effects obey GlobalValuesManager::soundOn, the music GlobalValuesManager::musicOn;
// switching a setting off stops nothing that plays, it only keeps new sounds from
// starting. Every operation takes effect at once; main thread only.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/audio/sound_ids.h"

class AudioClip;
class AudioSource;
class GameObject;

class MusicManager : public Behaviour {
 public:
  MusicManager();
  ~MusicManager() override;

  // The process-wide manager, set when one is created (the last one wins).
  static inline Ref<MusicManager> instance;
  // The countdown ticking was started; set and cleared by the countdown panels only.
  static inline bool hasCounting = false;
  // The engine loop runs: set by PlayEngineSound, cleared by MuteEngineSound.
  static inline bool hasPlayEngineSound = false;
  // A loud rider sound started less than 1.5 s of game time ago.
  static inline bool hasLoudSound = false;

  // Seconds of game time after a loud rider sound before the next one may start.
  static constexpr float kLoudSoundWindowSeconds = 1.5f;
  static constexpr float kMusicVolume = 0.35f;
  static constexpr float kRewardStepVolume = 0.3f;
  static constexpr float kMusicStartDelaySeconds = 1.0f;

  // The sound table, from scene data (14 clips).
  std::vector<std::shared_ptr<AudioClip>> clipList;

  Ref<AudioSource> bkMusic;
  Ref<AudioSource> clickSound;
  Ref<AudioSource> characterSound;
  Ref<GameObject> timeCounterObj;
  Ref<GameObject> soundObj;
  Ref<GameObject> engineObj;
  // Game seconds spent in the current loud-sound window.
  float countLoudSound = 0.0f;

  // Clip 0, looping at volume 0.35, from the start; nothing while music is off.
  void PlayBkMusic();
  void PauseBKMusic();
  void StopBKMusic();
  // Clip 1, once, from the start.
  void PlayClickSound();
  // A new source on "Sound" plays `soundId` (SoundId::Crash: one of the three crash clips
  // at random; SoundId::RewardStep at volume 0.3).
  void PlaySound(int soundId, bool isLoop);
  // A flip or airborne sound (SoundId::Flip, SoundId::InTheAir) on the rider's source,
  // at most one per 1.5 s of game time, and none while a result screen is up.
  void PlayLoudSound(int soundId, bool isLoop);
  // Stops the rider's sound; the loud-sound window keeps running.
  void MutePlayerLoudSound();
  // Loop off on the first source of "Sound".
  void PauseSound();
  // The countdown ticking (clip 2), looping from the start.
  void PlayCountingSound();
  // Loop off: the tick that plays finishes, then the ticking ends.
  void PauseCountingSound();
  void MuteCounterSound();
  void recoveyCounterSound();
  // The engine loop (clip 5) from the start, unless it already runs.
  void PlayEngineSound();
  // Loop off (the current engine cycle plays out); nothing while effects are off.
  void MuteEngineSound();

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  // The clip of `soundId`, or nullptr (logged) when the table has none there.
  std::shared_ptr<AudioClip> clipFor(int soundId) const;
  // A new root object named `name` holding one AudioSource.
  static AudioSource* makeSourceObject(const char* name, bool survivesLoads);
  static AudioSource* sourceOf(const Ref<GameObject>& object);
};
