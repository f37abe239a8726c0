#pragma once

// The audio back end: a fixed table of voices, each one clip playing from its start.
//
// The base class keeps every voice's state (clip, loop, volume, mute, paused, how long
// it has played) and advances it by real time, so isPlaying() and time() mean the same
// on every back end. A derived back end mirrors the table on a device through the
// protected hooks; the silent back end has no device and is the table alone.
//
// Rules:
//  - A voice plays its clip from the start; a non-looping voice ends once its clip
//    length has played, a looping one wraps. Turning loop off lets the current cycle
//    finish; turning it on keeps a voice going at the end of the current cycle.
//  - A paused voice keeps its position and does not advance.
//  - Voice ids are never reused: an id whose voice ended reads as not playing and
//    every command on it is ignored.
//  - advance() is called once per frame with the unscaled frame time (AudioSystem
//    does it); nothing here allocates after construction.

#include <array>
#include <cstdint>
#include <memory>

class AudioClip;
class AudioRecording;

struct VoiceId {
  std::uint32_t slot = 0;
  std::uint32_t serial = 0;  // 0: no voice
  explicit operator bool() const { return serial != 0; }
  bool operator==(const VoiceId&) const = default;
};

struct VoiceState {
  std::shared_ptr<const AudioClip> clip;
  std::uint32_t serial = 0;
  bool active = false;
  bool loop = false;
  bool paused = false;
  bool mute = false;
  float volume = 1.0f;         // 0..1, before mute
  double position = 0.0;       // seconds into the clip
  double playedSeconds = 0.0;  // seconds played since the start, over every loop

  // What the device plays at: 0 while muted.
  float effectiveVolume() const { return mute ? 0.0f : volume; }
};

class AudioBackend {
 public:
  static constexpr int kMaxVoices = 64;

  AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;
  virtual ~AudioBackend() = default;

  virtual const char* name() const = 0;

  // Starts `clip` from its start. No voice (an empty id) for a null or empty clip, or
  // when every voice is busy (logged once per back end).
  VoiceId play(std::shared_ptr<const AudioClip> clip, bool loop, float volume, bool mute);
  void stop(VoiceId id);
  void setPaused(VoiceId id, bool paused);
  void setLoop(VoiceId id, bool loop);
  void setVolume(VoiceId id, float volume, bool mute);

  // Still sounding or paused mid-clip.
  bool active(VoiceId id) const { return find(id) != nullptr; }
  // The voice's state, or nullptr once it ended.
  const VoiceState* voice(VoiceId id) const { return find(id); }
  int activeVoiceCount() const;

  // Moves every unpaused voice on by `realSeconds`, ending or wrapping it at the clip's
  // end, then lets the device catch up.
  void advance(float realSeconds);
  void stopAll();

 protected:
  // Device hooks; the table already shows the new state when they run.
  virtual void deviceStart(int /*slot*/, const VoiceState& /*voice*/) {}
  virtual void deviceStop(int /*slot*/) {}
  // The voice's clip played out (not called for stop()).
  virtual void deviceFinished(int /*slot*/) {}
  virtual void devicePause(int /*slot*/, const VoiceState& /*voice*/) {}
  virtual void deviceLoop(int /*slot*/, const VoiceState& /*voice*/) {}
  virtual void deviceVolume(int /*slot*/, const VoiceState& /*voice*/) {}
  // A looping voice began a new cycle.
  virtual void deviceWrapped(int /*slot*/, const VoiceState& /*voice*/) {}
  // A device channel still finishing a previous sound; free slots that are not busy
  // are preferred.
  virtual bool deviceBusy(int /*slot*/) const { return false; }
  // Once per advance(), before the voices move on (a device that opens late starts the
  // voices still sounding here).
  virtual void deviceUpdate() {}
  // Once per advance(), after deviceUpdate(): the voices, still as they were, are about
  // to play `seconds` more.
  virtual void deviceAdvance(double /*seconds*/) {}

  const VoiceState& slotState(int slot) const { return voices_[static_cast<std::size_t>(slot)]; }

 private:
  VoiceState* find(VoiceId id);
  const VoiceState* find(VoiceId id) const;
  void release(VoiceState& voice);

  std::array<VoiceState, kMaxVoices> voices_{};
  bool warnedFull_ = false;
};

// No device: every source's state is kept and advanced, nothing is heard. The default
// back end, and the one tests and headless runs use.
//
// It can record what a device would have played (AudioRecording), so that levels can be
// measured. Recording mixes and grows its buffers as it goes, so it is for tests and
// tools only; it is off until startRecording().
class SilentAudioBackend final : public AudioBackend {
 public:
  SilentAudioBackend();
  ~SilentAudioBackend() override;

  const char* name() const override { return "silent"; }

  // Starts a new recording (dropping any earlier one) at `sampleRate` Hz, mono.
  AudioRecording& startRecording(int sampleRate = 22050);
  void stopRecording();
  // The running recording, or nullptr.
  const AudioRecording* recording() const { return recording_.get(); }

 protected:
  void deviceAdvance(double seconds) override;

 private:
  std::unique_ptr<AudioRecording> recording_;
  double recordedSeconds_ = 0.0;
};
