#pragma once
// An attack-sustain-release envelope for a held input.
//
// The owner writes `On` (button held or not) and then calls Update() once per frame or
// physics step; Value then rises linearly from AttackValue to SustainValue over
// AttackDurationInSec while on, and falls from SustainValue to ReleaseValue over
// ReleaseDurationInSec while off. A press in the middle of a release (or a release in
// the middle of an attack) resumes at the matching time fraction, so the output stays
// continuous. Plain value type; allocates nothing.

#include <optional>

class InputASR {
 public:
  enum class Phases : int { Idle = 0, Attack = 1, Sustain = 2, Release = 3 };

  float AttackDurationInSec = 0.0f;
  float AttackValue = 0.0f;
  float SustainValue = 1.0f;
  float ReleaseDurationInSec = 0.0f;
  float ReleaseValue = 0.0f;
  bool On = false;

  // The phase stays Idle until the first Update(), also when initially on.
  InputASR(float offValue, float onValue, float attackDuration, float releaseDuration, bool initiallyOn);

  float Value() const { return _value; }
  float OneMinusValue() const { return 1.0f - _value; }
  Phases Phase() const { return _phase; }
  // Writes are accepted and ignored: the envelope alone decides its output.
  void Value(float) {}
  void OneMinusValue(float) {}
  void Phase(Phases) {}
  bool IsIdle() const { return _phase == Phases::Idle; }
  bool IsActive() const { return _phase != Phases::Idle; }

  // Advances by the engine's current delta time (the fixed step inside a physics step).
  void Update();
  // Advances by `deltaSeconds`.
  void Update(float deltaSeconds);
  // Back to the switch state given at construction, at once.
  void Reset();
  // Forces a phase. Attack and Release change nothing without a value.
  void SetPhaseAndValue(Phases phase, std::optional<float> value = std::nullopt);

 private:
  float _value = 0.0f;
  Phases _phase = Phases::Idle;
  float _attackTime = 0.0f;
  float _releaseTime = 0.0f;
  bool _initiallyOn = false;
};
