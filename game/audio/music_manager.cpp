/*
 * Plays the game's sounds through AudioSources on named scene objects that are made when first
 * needed. A play call checks its setting in GlobalValuesManager first, and a missing clip ends it
 * before any object is made. Sources that outlive scenes are held directly, while the countdown
 * and engine sources are looked up again through their object, since that object may be gone. Two
 * static flags limit repeats: hasLoudSound, whose window update() closes, and hasPlayEngineSound.
 */
#include "game/audio/music_manager.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/state/global_values_manager.h"

MusicManager::MusicManager() = default;
MusicManager::~MusicManager() = default;

// The flags are static and so outlive a manager; a new one clears these two so that it does not
// inherit a countdown or engine loop from the last.
void MusicManager::awake() {
  instance = this;
  hasCounting = false;
  hasPlayEngineSound = false;
  GameObject::dontDestroyOnLoad(gameObject());
}

void MusicManager::start() {
  // Made up front: the rider's sounds start in the middle of a ride, where nothing may
  // come from the heap.
  if (!characterSound) characterSound = makeSourceObject("CharacterSoundObj", true);
  // PlayBkMusic reads musicOn when the delayed call runs, not here, so music switched off during
  // that second never starts.
  invoke(&MusicManager::PlayBkMusic, kMusicStartDelaySeconds);
}

// The test is strict: with frames of 0.5 s the count goes 0.5, 1.0, 1.5 and the window closes only
// on the fourth frame, at 2.0.
void MusicManager::update() {
  if (!hasLoudSound) return;
  countLoudSound += Time::deltaTime();
  if (countLoudSound > kLoudSoundWindowSeconds) {
    countLoudSound = 0.0f;
    hasLoudSound = false;
  }
}

// The range tests must come before the element is read. With 14 clips the ids 0 to 13 pass, and an
// empty entry is treated like a missing one.
std::shared_ptr<AudioClip> MusicManager::clipFor(int soundId) const {
  if (soundId < 0 || static_cast<std::size_t>(soundId) >= clipList.size() ||
      !clipList[static_cast<std::size_t>(soundId)]) {
    Log::warning("MusicManager: no clip for sound id " + std::to_string(soundId) + " in clipList (" +
                 std::to_string(clipList.size()) + " clips)");
    return nullptr;
  }
  return clipList[static_cast<std::size_t>(soundId)];
}

AudioSource* MusicManager::makeSourceObject(const char* name, bool survivesLoads) {
  GameObject* object = GameObject::create(name);
  if (survivesLoads) GameObject::dontDestroyOnLoad(object);
  return object->addComponent<AudioSource>();
}

// A destroyed object and an object without a source both give nullptr, so callers need one test
// before they remake or skip the sound.
AudioSource* MusicManager::sourceOf(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  return o != nullptr ? o->getComponent<AudioSource>() : nullptr;
}

void MusicManager::PlayBkMusic() {
  if (!GlobalValuesManager::musicOn) return;
  std::shared_ptr<AudioClip> clip = clipFor(SoundId::Music);
  if (!clip) return;
  if (!bkMusic) bkMusic = makeSourceObject("BkMusic", true);
  bkMusic->setClip(std::move(clip));
  bkMusic->setLoop(true);
  bkMusic->setVolume(kMusicVolume);
  bkMusic->play();
}

void MusicManager::PauseBKMusic() {
  if (bkMusic) bkMusic->pause();
}

void MusicManager::StopBKMusic() {
  if (bkMusic) bkMusic->stop();
}

void MusicManager::PlayClickSound() {
  if (!GlobalValuesManager::soundOn) return;
  std::shared_ptr<AudioClip> clip = clipFor(SoundId::Click);
  if (!clip) return;
  if (!clickSound) clickSound = makeSourceObject("ClickSound", true);
  clickSound->setClip(std::move(clip));
  clickSound->setLoop(false);
  clickSound->play();
}

void MusicManager::PlaySound(int soundId, bool isLoop) {
  if (!GlobalValuesManager::soundOn) return;
  // The upper bound is exclusive: range(9, 12) gives 9, 10 or 11, and so never the flip sound,
  // which has id 12.
  if (soundId == SoundId::Crash) soundId = Random::range(SoundId::Crash, SoundId::CrashEnd);
  std::shared_ptr<AudioClip> clip = clipFor(soundId);
  if (!clip) return;
  if (!soundObj) soundObj = GameObject::create("Sound");
  // A source for each call lets effects overlap: a crash does not cut off a reward step that is
  // still playing.
  auto* source = soundObj->addComponent<AudioSource>();
  // No other id needs its volume put back, because the source is new.
  if (soundId == SoundId::RewardStep) source->setVolume(kRewardStepVolume);
  source->setClip(std::move(clip));
  source->setLoop(isLoop);
  source->play();
}

void MusicManager::PlayLoudSound(int soundId, bool isLoop) {
  if (!GlobalValuesManager::soundOn || hasLoudSound) return;
  std::shared_ptr<AudioClip> clip = clipFor(soundId);
  if (!clip) return;
  if (!characterSound) characterSound = makeSourceObject("CharacterSoundObj", true);  // before start()
  if (soundId == SoundId::Flip || soundId == SoundId::InTheAir) {
    // No rider sounds over a result screen, and no window opened for them.
    if (GlobalValuesManager::isOverPanelShow) return;
    Log::info(soundId == SoundId::Flip ? "播放翻滚音效" : "播放空中音效");
  }
  characterSound->setClip(std::move(clip));
  characterSound->setLoop(isLoop);
  characterSound->play();
  // Set last, so that a missing clip or a result screen opens no window. The counter needs no
  // reset here, as update() zeroes it when it closes a window.
  hasLoudSound = true;
}

void MusicManager::MutePlayerLoudSound() {
  Log::info("静音");
  if (characterSound) characterSound->stop();
}

// Only the loop ends; the clip plays on to its end.
void MusicManager::PauseSound() {
  if (GameObject* o = soundObj.get()) {
    if (auto* first = o->getComponent<AudioSource>()) first->setLoop(false);
  }
}

void MusicManager::PlayCountingSound() {
  if (!GlobalValuesManager::soundOn) return;
  AudioSource* source = sourceOf(timeCounterObj);
  if (source == nullptr) {
    std::shared_ptr<AudioClip> clip = clipFor(SoundId::Counting);
    if (!clip) return;
    source = makeSourceObject("TimeCounterSound", false);
    timeCounterObj = source->gameObject();
    source->setClip(std::move(clip));
  }
  // The clip is set only when the source is made, but the loop must be switched on each time
  // because PauseCountingSound() switches it off on this same source.
  source->setLoop(true);
  source->play();
}

void MusicManager::PauseCountingSound() {
  if (AudioSource* source = sourceOf(timeCounterObj)) source->setLoop(false);
}

void MusicManager::MuteCounterSound() {
  if (AudioSource* source = sourceOf(timeCounterObj)) source->setMute(true);
}

void MusicManager::recoveyCounterSound() {
  if (AudioSource* source = sourceOf(timeCounterObj)) source->setMute(false);
}

void MusicManager::PlayEngineSound() {
  if (!GlobalValuesManager::soundOn) return;
  AudioSource* source = sourceOf(engineObj);
  // The flag is only trusted while its loop's object lives: a loop that died with its
  // scene while the flag was up (effects off on release) must not block the engine
  // sound for the rest of the session.
  if (hasPlayEngineSound && source != nullptr) return;
  if (source == nullptr) {
    std::shared_ptr<AudioClip> clip = clipFor(SoundId::Engine);
    if (!clip) return;
    source = makeSourceObject("engineObj", false);
    engineObj = source->gameObject();
    source->setClip(std::move(clip));
    source->setLoop(true);
  } else {
    // Reached when the object lives but the flag is down, as after MuteEngineSound(): the clip is
    // still set, and only the loop has to be restored.
    source->setLoop(true);
    source->setMute(false);
  }
  source->play();
  hasPlayEngineSound = true;
}

void MusicManager::MuteEngineSound() {
  if (!GlobalValuesManager::soundOn) return;
  AudioSource* source = sourceOf(engineObj);
  if (source == nullptr) return;
  source->setLoop(false);
  // The flag drops at once although the current cycle still sounds, so pressing again during that
  // tail restarts the loop instead of being refused.
  hasPlayEngineSound = false;
}
