/*
 * Mirrors the voice table on SDL2_mixer channels. The device opens on the caller's thread or on
 * one started by startOpening(), which hands its result over through device_; the next advance
 * then joins that thread and starts the voices still active. Until the state is InUse, the hooks
 * that drive a channel return early and the table alone keeps the voices. Starting a voice takes
 * its clip's converted chunk from a cache, filling it on a miss.
 */
#include "engine/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "engine/platform/lazy_library.h"

namespace {
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceBufferFrames = 1024;

int mixerVolume(const VoiceState& voice) {
  // MIX_MAX_VOLUME is 128, so a volume of 0.5 gives 64 and a muted voice 0.
  return static_cast<int>(std::lround(voice.effectiveVolume() * MIX_MAX_VOLUME));
}
}  // namespace

bool MixerAudioBackend::openDevice(std::string& error) {
  if (!lazyLibraryLoads(LazyLibrary::SdlMixer)) {
    error = "SDL2_mixer cannot be loaded";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(kDeviceRate, MIX_DEFAULT_FORMAT, kDeviceChannels, kDeviceBufferFrames) != 0) {
    error = std::string("Mix_OpenAudio: ") + Mix_GetError();
    // SDL counts the starts of a subsystem, so the one made above is given back on failure.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // The mixer opens with 8 channels by default; without this, slots from 8 up would have none to
  // play on.
  Mix_AllocateChannels(kMaxVoices);
  return true;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
  if (!openDevice(error)) return nullptr;
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
  backend->chunks_.reserve(64);
  // No thread took part, so the state skips Opened and deviceUpdate() has nothing left to do.
  backend->device_ = Device::InUse;
  return backend;
}

MixerAudioBackend::OutputProbe MixerAudioBackend::OutputProbe::fromEnvironment() {
  OutputProbe probe;
  // A variable that is set but empty counts as not set.
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  probe.driverNamed = set("SDL_AUDIODRIVER") || set("PULSE_SERVER");
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) probe.runtimeDir = runtime;
  if (const char* home = std::getenv("HOME")) probe.files.push_back(std::string(home) + "/.asoundrc");
  return probe;
}

bool MixerAudioBackend::outputMayExist(const OutputProbe& probe) {
  namespace fs = std::filesystem;
  if (probe.driverNamed) return true;
  std::error_code ec;
  auto exists = [&ec](const fs::path& p) { return !p.empty() && fs::exists(p, ec); };
  if (!probe.runtimeDir.empty() &&
      (exists(fs::path(probe.runtimeDir) / "pulse" / "native") || exists(fs::path(probe.runtimeDir) / "pipewire-0")))
    return true;
  for (const std::string& file : probe.files) {
    if (exists(file)) return true;
  }
  // A missing directory sets ec and ends the loop before its first step. Of the names found,
  // pcmC0D0p counts, while pcmC0D0c, a capture device, does not.
  for (fs::directory_iterator it(probe.devSnd, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;  // a playback device
  }
  return false;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::openLater() {
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
  backend->chunks_.reserve(64);
  if (!outputMayExist(OutputProbe::fromEnvironment())) {
    // With the state already Failed, startOpening() starts no thread, and the next deviceUpdate()
    // logs this text.
    backend->openError_ = "no sound card or sound server on this machine";
    backend->device_.store(Device::Failed, std::memory_order_release);
  }
  return backend;
}

void MixerAudioBackend::startOpening() {
  // The state stays Opening while the thread runs, so the flag is what stops a second call from
  // assigning over a running std::thread, which would end the program.
  if (openingStarted_ || device_.load(std::memory_order_acquire) != Device::Opening) return;
  openingStarted_ = true;
  opener_ = std::thread([this] {
    std::string error;
    const bool opened = openDevice(error);
    // Written before the release store below, so a thread that sees the new state through an
    // acquire load can read the text without a lock.
    openError_ = std::move(error);
    device_.store(opened ? Device::Opened : Device::Failed, std::memory_order_release);
  });
}

MixerAudioBackend::~MixerAudioBackend() {
  // The thread uses this object, and destroying a std::thread that is still joinable ends the
  // program.
  if (opener_.joinable()) opener_.join();
  const Device device = device_.load(std::memory_order_acquire);
  // Opened counts too: the device may have opened with no advance since, and it still has to be
  // closed.
  if (device != Device::InUse && device != Device::Opened) return;
  // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
  Mix_HaltChannel(-1);
  for (auto& [index, entry] : chunks_) Mix_FreeChunk(entry.chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::deviceUpdate() {
  const Device device = device_.load(std::memory_order_acquire);
  // Only a result not yet taken over needs work; on other frames the call ends here.
  if (device != Device::Opened && device != Device::Failed) return;
  if (opener_.joinable()) opener_.join();
  if (device == Device::Failed) {
    device_ = Device::Silent;
    Log::notice("audio: no sound device, playing silently (" + openError_ + ")");
    return;
  }
  // Set before the loop, because deviceStart() does nothing until ready() is true.
  device_ = Device::InUse;
  for (int slot = 0; slot < kMaxVoices; ++slot) {
    const VoiceState& voice = slotState(slot);
    if (!voice.active) continue;
    deviceStart(slot, voice);
    // Starting a channel sets it playing, so a voice paused in the meantime is paused again at
    // once.
    if (voice.paused) devicePause(slot, voice);
  }
}

Mix_Chunk* MixerAudioBackend::chunkFor(const AudioClip& clip) {
  const auto it = chunks_.find(clip.id().index);
  if (it != chunks_.end()) {
    // An object index can pass to a later clip; if the full id differs, the chunk belongs to the
    // earlier one and is replaced.
    if (it->second.clip == clip.id()) return it->second.chunk;
    Mix_FreeChunk(it->second.chunk);
    chunks_.erase(it);
  }
  // Dead clips are swept only on a cache miss, so replaying a cached clip costs one lookup.
  freeDeadChunks();
  // The mixer converts from a WAVE image to the device format itself.
  WavData data;
  data.sampleRate = clip.sampleRate();
  data.channels = clip.channels();
  data.samples = clip.samples();
  const std::vector<std::uint8_t> bytes = encodeWav(data);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes the mixer close rw, also on failure. The chunk has its own converted buffer, so
  // bytes may go at the end of this call.
  Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (chunk == nullptr) {
    Log::warning("audio: cannot prepare \"" + clip.name() + "\": " + Mix_GetError());
    // A failure is not cached, so the next play of the clip tries again.
    return nullptr;
  }
  chunks_[clip.id().index] = ChunkEntry{clip.id(), chunk};
  return chunk;
}

void MixerAudioBackend::freeDeadChunks() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (Object::resolve(it->second.clip) == nullptr) {
      Mix_FreeChunk(it->second.chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

void MixerAudioBackend::deviceStart(int slot, const VoiceState& voice) {
  if (!ready()) return;
  Mix_Chunk* chunk = chunkFor(*voice.clip);
  if (chunk == nullptr) return;
  // Set before playing, so the sound does not begin at the level the channel's previous voice
  // left.
  Mix_Volume(slot, mixerVolume(voice));
  // Records how the channel was started, which can later differ from voice.loop; updateExpiry()
  // and deviceWrapped() depend on that difference.
  channelLooping_[static_cast<std::size_t>(slot)] = voice.loop;
  if (Mix_PlayChannel(slot, chunk, voice.loop ? -1 : 0) < 0) {
    Log::warning("audio: cannot play \"" + voice.clip->name() + "\": " + Mix_GetError());
  }
}

void MixerAudioBackend::deviceStop(int slot) {
  if (ready()) Mix_HaltChannel(slot);
}

// The channel ends by itself within the device latency; halting it here would cut off
// the tail that is still in the buffer.
void MixerAudioBackend::deviceFinished(int /*slot*/) {}

void MixerAudioBackend::devicePause(int slot, const VoiceState& voice) {
  if (!ready()) return;
  if (voice.paused) {
    Mix_Pause(slot);
  } else {
    Mix_Resume(slot);
  }
  updateExpiry(slot, voice);
}

void MixerAudioBackend::deviceLoop(int slot, const VoiceState& voice) {
  if (!ready()) return;
  updateExpiry(slot, voice);
}

void MixerAudioBackend::deviceVolume(int slot, const VoiceState& voice) {
  if (ready()) Mix_Volume(slot, mixerVolume(voice));
}

void MixerAudioBackend::deviceWrapped(int slot, const VoiceState& voice) {
  if (!ready()) return;
  // A one-shot channel whose voice was switched to loop: start it again, looping.
  if (channelLooping_[static_cast<std::size_t>(slot)]) return;
  // This sets the flag from voice.loop, so later wraps return above and the channel loops by
  // itself.
  deviceStart(slot, voice);
}

// Covers the tail that deviceFinished() lets play out, so a new voice prefers another free slot to
// cutting it off.
bool MixerAudioBackend::deviceBusy(int slot) const { return ready() && Mix_Playing(slot) != 0; }

void MixerAudioBackend::updateExpiry(int slot, const VoiceState& voice) {
  // A channel started as a one-shot ends by itself and needs no expiry.
  if (!channelLooping_[static_cast<std::size_t>(slot)]) return;
  // The expiry runs on the wall clock, so it is cleared while paused and re-armed with
  // what is left of the cycle on resume. A tick count of 0 clears it.
  if (voice.loop || voice.paused) {
    Mix_ExpireChannel(slot, 0);
    return;
  }
  const double remaining = std::max(0.0, static_cast<double>(voice.clip->length()) - voice.position);
  // A 2 s clip at position 1.25 has 0.75 s left and expires in 750 ms. The minimum is 1, since 0
  // would clear the expiry and leave the channel looping on.
  Mix_ExpireChannel(slot, std::max(1, static_cast<int>(std::lround(remaining * 1000.0))));
}
