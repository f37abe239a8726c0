#pragma once

// The SDL2_mixer back end: voice slot i plays on mixer channel i.
//
// The device can be opened on a thread of its own (openLater, then startOpening), since
// finding one can take a tenth of a second: until it is open, voices are kept in the
// table only, and the ones still sounding then start on the device from their beginning.
//
// Looping voices play with endless loops; turning loop off arms the channel to expire
// at the end of the current cycle, and turning it on for a one-shot voice replays it
// looping when its cycle ends. Mute is volume 0. Clips are converted to mixer chunks on
// their first play and kept while the clip lives.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"

struct Mix_Chunk;

class MixerAudioBackend final : public AudioBackend {
 public:
  // Opens the audio device (SDL's audio subsystem and Mix_OpenAudio); nullptr and
  // `error` set when there is none.
  static std::unique_ptr<MixerAudioBackend> open(std::string& error);
  // A back end whose device is opened later, by startOpening(); voices played before
  // are kept in the table. When no device opens, the back end stays silent and says so
  // in the log (on the thread that advances it).
  static std::unique_ptr<MixerAudioBackend> openLater();
  // Starts opening the device on another thread and returns at once; nothing after the
  // first call. Call with SDL initialised and no other SDL subsystem starting.
  void startOpening();

  // Where a sound output could be: an audio driver named in SDL_AUDIODRIVER, a sound
  // server's socket (PULSE_SERVER, XDG_RUNTIME_DIR/pulse/native or pipewire-0,
  // /run/pulse/native), an ALSA configuration, or a playback device under /dev/snd.
  struct OutputProbe {
    std::string devSnd = "/dev/snd";
    std::string runtimeDir;  // XDG_RUNTIME_DIR
    std::vector<std::string> files{"/run/pulse/native", "/etc/asound.conf"};
    bool driverNamed = false;  // SDL_AUDIODRIVER or PULSE_SERVER set
    static OutputProbe fromEnvironment();
  };
  // False when none of those exists: then no device is looked for, which takes a tenth
  // of a second on a machine without sound (and holds up leaving the game).
  static bool outputMayExist(const OutputProbe& probe);
  ~MixerAudioBackend() override;

  // Open and in use (false while still opening, and when none could be opened).
  bool deviceOpen() const { return device_ == Device::InUse; }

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
  void deviceUpdate() override;

 private:
  enum class Device { Opening, Opened, Failed, InUse, Silent };

  MixerAudioBackend() = default;
  static bool openDevice(std::string& error);
  bool ready() const { return device_ == Device::InUse; }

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
  // Written by the opening thread until it ends (Opening -> Opened or Failed), then
  // by the owner only (-> InUse or Silent).
  std::atomic<Device> device_{Device::Opening};
  bool openingStarted_ = false;
  std::thread opener_;
  std::string openError_;
};
