/*
 * Keeps the voice table and moves it on by frame time, calling a device hook after each table
 * change so that a derived back end can mirror it. play() hands out a slot and serial pair; later
 * commands resolve that pair through find() and do nothing once the voice has ended. Voices that
 * play out are ended or wrapped only in advance(), so without it a one-shot stays active. The
 * silent back end hooks in just before the voices move and renders them into its recording, if one
 * is running.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_recording.h"
#include "engine/core/log.h"

namespace {
// Shared by every back end, so an id made by one back end never matches a voice of
// the next one after a switch.
std::uint32_t nextSerial = 0;
}  // namespace

VoiceId AudioBackend::play(std::shared_ptr<const AudioClip> clip, bool loop, float volume, bool mute) {
  if (!clip || clip->frames() == 0) return {};
  // Prefers the first free slot whose device channel is idle and falls back to the first free one.
  // With slot 0 active, slot 1 free but busy and slot 2 free and idle, 2 is chosen; were 2 active
  // and no other slot idle, it would be 1.
  int chosen = -1;
  for (int i = 0; i < kMaxVoices; ++i) {
    if (voices_[static_cast<std::size_t>(i)].active) continue;
    if (!deviceBusy(i)) {
      chosen = i;
      break;
    }
    if (chosen < 0) chosen = i;
  }
  if (chosen < 0) {
    if (!warnedFull_) {
      warnedFull_ = true;
      Log::warning(std::string("audio: all ") + std::to_string(kMaxVoices) + " voices are busy; \"" + clip->name() +
                   "\" not played");
    }
    return {};
  }
  // Serial 0 means "no voice", so the counter steps over it when it wraps.
  if (++nextSerial == 0) ++nextSerial;
  VoiceState& v = voices_[static_cast<std::size_t>(chosen)];
  v.clip = std::move(clip);
  v.serial = nextSerial;
  v.active = true;
  v.loop = loop;
  v.paused = false;
  v.mute = mute;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.position = 0.0;
  v.playedSeconds = 0.0;
  deviceStart(chosen, v);
  return {static_cast<std::uint32_t>(chosen), v.serial};
}

VoiceState* AudioBackend::find(VoiceId id) {
  if (!id || id.slot >= static_cast<std::uint32_t>(kMaxVoices)) return nullptr;
  VoiceState& v = voices_[id.slot];
  return v.active && v.serial == id.serial ? &v : nullptr;
}

const VoiceState* AudioBackend::find(VoiceId id) const { return const_cast<AudioBackend*>(this)->find(id); }

void AudioBackend::release(VoiceState& voice) {
  // The serial stays in the slot; clearing active is what makes find() reject the old id.
  voice.active = false;
  voice.paused = false;
  voice.clip.reset();
}

void AudioBackend::stop(VoiceId id) {
  if (VoiceState* v = find(id)) {
    release(*v);
    deviceStop(static_cast<int>(id.slot));
  }
}

void AudioBackend::setPaused(VoiceId id, bool paused) {
  VoiceState* v = find(id);
  if (v == nullptr || v->paused == paused) return;
  v->paused = paused;
  devicePause(static_cast<int>(id.slot), *v);
}

void AudioBackend::setLoop(VoiceId id, bool loop) {
  VoiceState* v = find(id);
  if (v == nullptr || v->loop == loop) return;
  v->loop = loop;
  deviceLoop(static_cast<int>(id.slot), *v);
}

void AudioBackend::setVolume(VoiceId id, float volume, bool mute) {
  VoiceState* v = find(id);
  if (v == nullptr) return;
  const float clamped = std::clamp(volume, 0.0f, 1.0f);
  if (v->volume == clamped && v->mute == mute) return;
  v->volume = clamped;
  v->mute = mute;
  deviceVolume(static_cast<int>(id.slot), *v);
}

int AudioBackend::activeVoiceCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const VoiceState& v) { return v.active; }));
}

void AudioBackend::advance(float realSeconds) {
  deviceUpdate();
  const double dt = realSeconds > 0.0f ? realSeconds : 0.0;
  // Must run before the loop below: the recording renders from each voice's position at the start
  // of this stretch.
  deviceAdvance(dt);
  for (int i = 0; i < kMaxVoices; ++i) {
    VoiceState& v = voices_[static_cast<std::size_t>(i)];
    if (!v.active || v.paused) continue;
    const double length = v.clip->length();
    v.position += dt;
    v.playedSeconds += dt;
    if (v.position < length) continue;
    if (v.loop && length > 0.0) {
      // Keeps the overshoot so that loops stay in time: a 2 s clip at 1.9 s moved on by 0.3 s
      // continues at 0.2 s, not at 0.
      v.position = std::fmod(v.position, length);
      deviceWrapped(i, v);
    } else {
      release(v);
      deviceFinished(i);
    }
  }
}

void AudioBackend::stopAll() {
  for (int i = 0; i < kMaxVoices; ++i) {
    VoiceState& v = voices_[static_cast<std::size_t>(i)];
    if (!v.active) continue;
    release(v);
    deviceStop(i);
  }
}

SilentAudioBackend::SilentAudioBackend() = default;
SilentAudioBackend::~SilentAudioBackend() = default;

AudioRecording& SilentAudioBackend::startRecording(int sampleRate) {
  recording_ = std::make_unique<AudioRecording>(sampleRate);
  recordedSeconds_ = 0.0;
  return *recording_;
}

void SilentAudioBackend::stopRecording() { recording_.reset(); }

void SilentAudioBackend::deviceAdvance(double seconds) {
  if (!recording_) return;
  // Frames are counted from the total time, so frame lengths that are not a whole
  // number of samples do not drift.
  const std::size_t before = recording_->mix().size();
  recordedSeconds_ += seconds;
  // At 22050 Hz a 1/60 s frame is 367.5 samples: the totals round to 368 and then 735, so 368 and
  // then 367 frames are rendered.
  const auto after = static_cast<std::size_t>(std::llround(recordedSeconds_ * recording_->sampleRate()));
  if (after > before) recording_->render(&slotState(0), kMaxVoices, after - before);
}
