/*
 * Holds the one back end of the process in a static slot and swaps it between the silent table and
 * the SDL2_mixer one. A swap stops the old back end's voices and destroys it, so a reference from
 * backend() must not be kept across one. The subsystem attached to an engine advances whichever
 * back end is in the slot.
 */
#include "engine/audio/audio_system.h"

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {
// Built silent on first use, so a call made before a back end is chosen still finds one.
std::unique_ptr<AudioBackend>& backendSlot() {
  static std::unique_ptr<AudioBackend> slot = std::make_unique<SilentAudioBackend>();
  return slot;
}
}  // namespace

// Stops the voices but leaves the back end in its slot for the next engine.
AudioSystem::~AudioSystem() {
  // Every source died with the engine's objects; anything left would play on forever.
  backend().stopAll();
}

void AudioSystem::useSilent() {
  backendSlot()->stopAll();
  backendSlot() = std::make_unique<SilentAudioBackend>();
}

bool AudioSystem::useMixer() {
  if (dynamic_cast<MixerAudioBackend*>(backendSlot().get()) != nullptr) return true;
  std::string error;
  std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::open(error);
  if (!mixer) {
    Log::notice("audio: no sound device, playing silently (" + error + ")");
    return false;
  }
  // Reached only with the new device open, so a failed attempt leaves the current sounds playing.
  backendSlot()->stopAll();
  backendSlot() = std::move(mixer);
  return true;
}

void AudioSystem::useMixerInBackground() {
  if (dynamic_cast<MixerAudioBackend*>(backendSlot().get()) != nullptr) return;
  backendSlot()->stopAll();
  backendSlot() = MixerAudioBackend::openLater();
}

void AudioSystem::openMixerDevice() {
  if (auto* mixer = dynamic_cast<MixerAudioBackend*>(backendSlot().get())) mixer->startOpening();
}

AudioBackend& AudioSystem::backend() { return *backendSlot(); }

bool AudioSystem::silent() { return silentBackend() != nullptr; }

SilentAudioBackend* AudioSystem::silentBackend() { return dynamic_cast<SilentAudioBackend*>(backendSlot().get()); }

void AudioSystem::attach() {
  if (!Engine::exists()) return;
  Engine& engine = Engine::current();
  // A second subsystem in the same engine would advance every voice twice per frame.
  if (engine.findSubsystem<AudioSystem>() == nullptr) engine.adoptSubsystem(std::make_unique<AudioSystem>());
}

void AudioSystem::afterRoutines() {
  // After the first frame, whose showing waits for nothing it does not draw.
  if (Time::frameCount() > 1) AudioClip::readPendingSamples();
  backend().advance(Time::unscaledDeltaTime());
}
