/*
 * Turns an on/off switch into a value that ramps up, holds and ramps down. Update reads On and
 * advances one of two clocks, attack or release, while zeroing the other. When On flips partway
 * through a ramp, the old clock is converted into the new one, so the value carries on from its
 * current level instead of jumping.
 */
#include "game/riding/input_asr.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/time.h"

namespace {
// A duration of zero or less counts as finished, which avoids dividing by zero.
float fractionOf(float time, float duration) { return duration > 0.0f ? mathf::clamp01(time / duration) : 1.0f; }
}  // namespace

InputASR::InputASR(float offValue, float onValue, float attackDuration, float releaseDuration, bool initiallyOn)
    : AttackDurationInSec(attackDuration),
      AttackValue(offValue),
      SustainValue(onValue),
      ReleaseDurationInSec(releaseDuration),
      ReleaseValue(offValue),
      On(initiallyOn),
      _value(initiallyOn ? onValue : offValue),
      _attackTime(initiallyOn ? attackDuration : 0.0f),
      _releaseTime(initiallyOn ? 0.0f : releaseDuration),
      _initiallyOn(initiallyOn) {}

void InputASR::Update() { Update(Time::deltaTime()); }

void InputASR::Update(float deltaSeconds) {
  if (On) {
    // Pressed again mid-release: resume the attack where the release had got to.
    if (!mathf::approximately(_releaseTime, 0.0f) && _releaseTime < ReleaseDurationInSec) {
      // With a 0.4 s release stopped at 0.1 s, three quarters of the value is left, so a 0.2 s
      // attack resumes at 0.15 s.
      _attackTime = (ReleaseDurationInSec - _releaseTime) / ReleaseDurationInSec * AttackDurationInSec;
    }
    _attackTime += deltaSeconds;
    // Clearing the release clock makes the conversion above happen once per press.
    _releaseTime = 0.0f;
    if (_attackTime >= AttackDurationInSec) {
      _value = SustainValue;
      _phase = Phases::Sustain;
    } else {
      _value = mathf::lerp(AttackValue, SustainValue, fractionOf(_attackTime, AttackDurationInSec));
      _phase = Phases::Attack;
    }
    return;
  }
  // The same conversion the other way round. After a full attack the clock has reached its
  // duration, so this is skipped and the release starts from the top.
  if (!mathf::approximately(_attackTime, 0.0f) && _attackTime < AttackDurationInSec) {
    _releaseTime = (AttackDurationInSec - _attackTime) / AttackDurationInSec * ReleaseDurationInSec;
  }
  _attackTime = 0.0f;
  _releaseTime += deltaSeconds;
  if (_releaseTime >= ReleaseDurationInSec) {
    _value = ReleaseValue;
    _phase = Phases::Idle;
  } else {
    _value = mathf::lerp(SustainValue, ReleaseValue, fractionOf(_releaseTime, ReleaseDurationInSec));
    _phase = Phases::Release;
  }
}

void InputASR::Reset() {
  On = _initiallyOn;
  // The constructor gives both values the same off level, so this brings AttackValue back to it.
  AttackValue = ReleaseValue;
  _value = _initiallyOn ? SustainValue : ReleaseValue;
  if (_initiallyOn) {
    _attackTime = AttackDurationInSec;
    _releaseTime = 0.0f;
    _phase = Phases::Sustain;
  } else {
    _attackTime = 0.0f;
    _releaseTime = ReleaseDurationInSec;
    _phase = Phases::Idle;
  }
}

// Sets the clocks to match the requested phase. On is not changed, so the next Update follows the
// switch, whatever phase was set here. Attack and Release without a value change nothing.
void InputASR::SetPhaseAndValue(Phases phase, std::optional<float> value) {
  switch (phase) {
    case Phases::Idle:
      if (_initiallyOn) {
        _attackTime = AttackDurationInSec;
        _releaseTime = 0.0f;
        _value = SustainValue;
      } else {
        _attackTime = 0.0f;
        _releaseTime = ReleaseDurationInSec;
        _value = AttackValue;
      }
      _phase = Phases::Idle;
      break;
    case Phases::Attack: {
      if (!value) return;
      const float v = std::clamp(*value, std::min(AttackValue, SustainValue), std::max(AttackValue, SustainValue));
      _value = v;
      // An envelope whose on and off values coincide has no attack to place v on.
      const float span = SustainValue - AttackValue;
      // Inverts the ramp to find the time at which it passes v: from 0 to 1 over 0.2 s, a value of
      // 0.25 gives 0.05 s.
      _attackTime = span != 0.0f ? AttackDurationInSec * (v - AttackValue) / span : AttackDurationInSec;
      _phase = Phases::Attack;
      break;
    }
    case Phases::Sustain:
      _attackTime = AttackDurationInSec;
      _releaseTime = 0.0f;
      _value = SustainValue;
      _phase = Phases::Sustain;
      break;
    case Phases::Release: {
      if (!value) return;
      const float v = std::clamp(*value, std::min(ReleaseValue, SustainValue), std::max(ReleaseValue, SustainValue));
      _value = v;
      const float span = SustainValue - ReleaseValue;
      // The release runs downwards, so the fraction is flipped: 0.25 on a 0.4 s release from 1 to
      // 0 is reached at 0.3 s.
      _releaseTime = span != 0.0f ? ReleaseDurationInSec * (1.0f - (v - ReleaseValue) / span) : ReleaseDurationInSec;
      _phase = Phases::Release;
      break;
    }
  }
}
