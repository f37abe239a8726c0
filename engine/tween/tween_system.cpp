/*
 * Runs the tweens from a pool of reusable slots. add() takes a slot and resets it, afterRoutines()
 * advances it each frame, begin() captures the start value once the delay has passed, apply()
 * writes the value for a given progress, and finish() returns the slot to free_. Slots are
 * addressed by index because the vector may move when it grows, and a serial tells a slot's
 * current tween from earlier ones.
 */
#include "engine/tween/tween_system.h"

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/text_number.h"

namespace {
// Texts up to this length fit without growing the slot's strings, whose capacity is there for the
// next tween in that slot.
constexpr std::size_t kReservedTextBytes = 64;
}

TweenSystem::TweenSystem() {
  slots_.reserve(kReservedTweens);
  free_.reserve(kReservedTweens);
}

TweenSystem& TweenSystem::current() {
  Engine& engine = Engine::current();
  if (auto* system = engine.findSubsystem<TweenSystem>()) return *system;
  return *static_cast<TweenSystem*>(engine.adoptSubsystem(std::make_unique<TweenSystem>()));
}

int TweenSystem::activeCount() const {
  int count = 0;
  for (const Slot& s : slots_) count += s.active ? 1 : 0;
  return count;
}

Tween TweenSystem::add(Kind kind, Object* target, float duration) {
  std::uint32_t index = 0;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    slots_.back().endText.reserve(kReservedTextBytes);
    slots_.back().prefix.reserve(kReservedTextBytes);
    slots_.back().suffix.reserve(kReservedTextBytes);
    slots_.back().shown.reserve(kReservedTextBytes);
  }
  // Serial 0 marks an empty handle, so it is skipped when the counter wraps.
  if (++nextSerial_ == 0) ++nextSerial_;
  // A reused slot still holds its last tween's data. What is not reset here is set by the factory
  // or by begin(), or is read only behind a flag such as endHasNumber or shownAny.
  Slot& s = slots_[index];
  s.serial = nextSerial_;
  s.active = true;
  s.started = false;
  s.unscaled = false;
  s.kind = kind;
  s.ease = Ease::OutQuad;
  s.target = target;
  s.duration = duration > 0.0f ? duration : 0.0f;
  s.delay = 0.0f;
  s.elapsed = 0.0f;
  s.createdFrame = Time::frameCount();
  s.getFloat = nullptr;
  s.setFloat = nullptr;
  s.getText = nullptr;
  s.setText = nullptr;
  s.endHasNumber = false;
  s.shownAny = false;
  s.onComplete = nullptr;
  return Tween(index, s.serial);
}

TweenSystem::Slot* TweenSystem::find(const Tween& tween) {
  if (tween.serial_ == 0 || tween.slot_ >= slots_.size()) return nullptr;
  Slot& s = slots_[tween.slot_];
  // Both checks matter: an ended tween keeps its serial until the slot is reused, and a reused
  // slot is active under another serial.
  return s.active && s.serial == tween.serial_ ? &s : nullptr;
}

void TweenSystem::begin(Slot& s) {
  s.started = true;
  Object* target = s.target.get();
  switch (s.kind) {
    case Kind::LocalMove: s.from = static_cast<Transform*>(target)->localPosition(); break;
    case Kind::Scale: s.from = static_cast<Transform*>(target)->localScale(); break;
    case Kind::Float: s.from.x = s.getFloat(target); break;
    case Kind::Text: {
      TextNumber current;
      s.numberFrom = findTextNumber(s.getText(target), current) ? current.value : 0.0;
      break;
    }
  }
}

// The target must be alive. Progress may leave 0..1 with the back curves, hence the unclamped
// interpolation.
void TweenSystem::apply(Slot& s, float progress) {
  Object* target = s.target.get();
  switch (s.kind) {
    case Kind::LocalMove: static_cast<Transform*>(target)->setLocalPosition(s.from + (s.to - s.from) * progress); break;
    case Kind::Scale: static_cast<Transform*>(target)->setLocalScale(s.from + (s.to - s.from) * progress); break;
    case Kind::Float: s.setFloat(target, mathf::lerpUnclamped(s.from.x, s.to.x, progress)); break;
    case Kind::Text: {
      if (progress >= 1.0f) {
        s.setText(target, s.endText);
        break;
      }
      // An end text without a number leaves the target's text alone until progress reaches 1.
      if (!s.endHasNumber) break;
      const double scale = std::pow(10.0, s.decimals);
      const double value = s.numberFrom + (s.numberTo - s.numberFrom) * static_cast<double>(progress);
      // Rounded to the decimals shown before comparing: with one decimal, 12.34 and 12.28 both
      // become 12.3, so the second sets no text.
      const double rounded = std::round(value * scale) / scale;
      // Only a changed number touches the text (and its layout).
      if (s.shownAny && rounded == s.shownValue) break;
      s.shownAny = true;
      s.shownValue = rounded;
      s.shown.assign(s.prefix);
      appendNumber(s.shown, rounded, s.decimals);
      s.shown.append(s.suffix);
      s.setText(target, s.shown);
      break;
    }
  }
}

void TweenSystem::finish(std::uint32_t index, bool complete) {
  Slot& s = slots_[index];
  if (complete && s.target.get() != nullptr) {
    // A tween completed during its delay has no start value yet, and apply() computes from it.
    if (!s.started) begin(s);
    apply(s, 1.0f);
  }
  // Moved out before the slot is released, so a new tween in this slot can't overwrite the
  // callback while it runs. The slot reference must not be used after the call, as the pool may
  // have moved.
  std::function<void()> callback = std::move(s.onComplete);
  s.onComplete = nullptr;
  s.active = false;
  s.target = nullptr;
  free_.push_back(index);
  // The slot may be reused by a tween the callback makes.
  if (complete && callback) callback();
}

void TweenSystem::afterRoutines() {
  const std::uint64_t frame = Time::frameCount();
  // Indexed: callbacks may add tweens, which may grow the pool.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    // Skips tweens made this frame, including those that callbacks add during this very loop.
    if (!s.active || s.createdFrame == frame) continue;
    if (s.target.get() == nullptr) {
      finish(i, false);
      continue;
    }
    float dt = s.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (!s.started) {
      s.delay -= dt;
      if (s.delay > 0.0f) continue;
      // Time left over from the delay counts towards the tween: a delay of 0.05 with steps of 0.02
      // runs out in the third frame, which starts the tween 0.01 in.
      dt = -s.delay;
      s.delay = 0.0f;
      begin(s);
    }
    s.elapsed += dt;
    // Also catches a duration of 0, so the division below never sees a zero divisor.
    if (s.elapsed >= s.duration) {
      finish(i, true);
      continue;
    }
    apply(s, evaluateEase(s.ease, s.elapsed / s.duration));
  }
}
