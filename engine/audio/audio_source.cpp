/*
 * Keeps the playback settings on the component and passes changes on to the current voice, so they
 * also hold for the next play(). The source knows its sound only by voice id: when a one-shot runs
 * out nobody tells it, and the queries simply find no voice and report idle. A separate flag
 * records whether the application, rather than game code, paused the sound.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

AudioSource::~AudioSource() {
  // A source removed without its moments (a detached object dropped) must not leave
  // a voice behind.
  AudioSystem::backend().stop(voice_);
}

// Makes sure an AudioSystem is there to advance the back end, since voices neither move on nor end
// without that.
void AudioSource::awake() { AudioSystem::attach(); }

void AudioSource::onEnable() {
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves the current sound playing.
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  AudioSystem::backend().setLoop(voice_, loop_);
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  AudioSystem::backend().setVolume(voice_, volume_, mute_);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioSystem::backend().setVolume(voice_, volume_, mute_);
}

void AudioSource::play() {
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    const std::string owner = gameObject() != nullptr ? gameObject()->name() : std::string("?");
    Log::warning("audio: cannot play a disabled audio source (" + owner + ")");
    return;
  }
  AudioBackend& backend = AudioSystem::backend();
  // The old voice has to stop before its id is overwritten; after that this source could no longer
  // reach it. If no voice is free, the new id is empty and the source reads as idle.
  backend.stop(voice_);
  pausedByApplication_ = false;
  voice_ = backend.play(clip_, loop_, volume_, mute_);
}

void AudioSource::pause() {
  // An explicit pause takes over from the application's, so resuming the application leaves the
  // sound paused.
  pausedByApplication_ = false;
  AudioSystem::backend().setPaused(voice_, true);
}

void AudioSource::unPause() {
  pausedByApplication_ = false;
  AudioSystem::backend().setPaused(voice_, false);
}

void AudioSource::stop() {
  AudioSystem::backend().stop(voice_);
  voice_ = {};
  pausedByApplication_ = false;
}

bool AudioSource::isPlaying() const {
  const VoiceState* v = AudioSystem::backend().voice(voice_);
  return v != nullptr && !v->paused;
}

bool AudioSource::isPaused() const {
  const VoiceState* v = AudioSystem::backend().voice(voice_);
  return v != nullptr && v->paused;
}

float AudioSource::time() const {
  const VoiceState* v = AudioSystem::backend().voice(voice_);
  return v != nullptr ? static_cast<float>(v->position) : 0.0f;
}

float AudioSource::playedSeconds() const {
  const VoiceState* v = AudioSystem::backend().voice(voice_);
  return v != nullptr ? static_cast<float>(v->playedSeconds) : 0.0f;
}

void AudioSource::onApplicationPause(bool paused) {
  AudioBackend& backend = AudioSystem::backend();
  if (paused) {
    // A source already paused by game code is not flagged and so stays paused on resume. A
    // repeated pause call finds nothing playing and keeps the flag.
    if (isPlaying()) {
      backend.setPaused(voice_, true);
      pausedByApplication_ = true;
    }
  } else if (pausedByApplication_) {
    pausedByApplication_ = false;
    backend.setPaused(voice_, false);
  }
}
