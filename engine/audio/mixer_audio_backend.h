#pragma once

// The SDL2_mixer back end: voice slot i plays on mixer channel i.
//
// Looping voices play with endless loops; turning loop off arms the channel to expire
// at the end of the current cycle, and turning it on for a one-shot voice replays it
// looping when its cycle ends. Mute is volume 0. Clips are converted to mixer chunks on
// their first play and kept while the clip lives.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"

struct Mix_Chunk;

class MixerAudioBackend final : public AudioBackend {
 public:
  // Opens the audio device (SDL's audio subsystem and Mix_OpenAudio); nullptr and
  // `error` set when there is none.
  static std::unique_ptr<MixerAudioBackend> open(std::string& error);
  ~MixerAudioBackend() override;

  const char* name() const override { return "sdl2_mixer"; }

 protected:
  void deviceStart(int slot, const VoiceState& voice) override;
  void deviceStop(int slot) override;
  void deviceFinished(int slot) override;
  void devicePause(int slot, const VoiceState& voice) override;
  void deviceLoop(int slot, const VoiceState& voice) override;
  void deviceVolume(int slot, const VoiceState& voice) override;
  void deviceWrapped(int slot, const VoiceState& voice) override;
  bool deviceBusy(int slot) const override;

 private:
  MixerAudioBackend() = default;

  Mix_Chunk* chunkFor(const AudioClip& clip);
  void freeDeadChunks();
  void updateExpiry(int slot, const VoiceState& voice);

  struct ChunkEntry {
    ObjectId clip;
    Mix_Chunk* chunk = nullptr;
  };
  // Keyed by the clip's object index; the entry's id tells whether it is still that clip.
  std::unordered_map<std::uint32_t, ChunkEntry> chunks_;
  // Per slot: whether the channel was started with endless loops.
  std::array<bool, kMaxVoices> channelLooping_{};
};
