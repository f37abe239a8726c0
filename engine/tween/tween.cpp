/*
 * Creates tweens and controls them through handles. A factory checks its arguments, takes a slot
 * from the current engine's TweenSystem and fills in the fields its kind needs; the start value is
 * left for the system to read later. Handle calls look the slot up again each time, so they do
 * nothing once the tween has ended or the engine is gone.
 */
#include "engine/tween/tween.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/text_number.h"
#include "engine/tween/tween_system.h"

namespace {
// Without an engine the factories quietly return an empty handle; a null target also logs a
// warning.
bool usable(const Object* target, const char* kind) {
  if (!Engine::exists()) return false;
  if (target == nullptr) {
    Log::warning(std::string("tween: ") + kind + " of a missing target ignored");
    return false;
  }
  return true;
}
}  // namespace

Tween Tween::moveLocal(Transform* target, Vec3 end, float durationSeconds) {
  if (!usable(target, "local move")) return {};
  TweenSystem& system = TweenSystem::current();
  Tween t = system.add(TweenSystem::Kind::LocalMove, target, durationSeconds);
  system.slots_[t.slot_].to = end;
  return t;
}

Tween Tween::scale(Transform* target, Vec3 end, float durationSeconds) {
  if (!usable(target, "scale")) return {};
  TweenSystem& system = TweenSystem::current();
  Tween t = system.add(TweenSystem::Kind::Scale, target, durationSeconds);
  system.slots_[t.slot_].to = end;
  return t;
}

Tween Tween::value(Object* target, FloatGetter get, FloatSetter set, float end, float durationSeconds) {
  // A null getter or setter gives an empty handle without a warning.
  if (!usable(target, "value tween") || get == nullptr || set == nullptr) return {};
  TweenSystem& system = TweenSystem::current();
  Tween t = system.add(TweenSystem::Kind::Float, target, durationSeconds);
  TweenSystem::Slot& s = system.slots_[t.slot_];
  s.getFloat = get;
  s.setFloat = set;
  // Float tweens use only the x component of from and to.
  s.to.x = end;
  return t;
}

Tween Tween::countText(Object* target, TextGetter get, TextSetter set, std::string_view endText,
                       float durationSeconds) {
  if (!usable(target, "text count") || get == nullptr || set == nullptr) return {};
  TweenSystem& system = TweenSystem::current();
  Tween t = system.add(TweenSystem::Kind::Text, target, durationSeconds);
  TweenSystem::Slot& s = system.slots_[t.slot_];
  s.getText = get;
  s.setText = set;
  s.endText.assign(endText);
  TextNumber number;
  s.endHasNumber = findTextNumber(endText, number);
  if (s.endHasNumber) {
    // "Score: 250 pts" splits into "Score: ", 250 and " pts". Without a number these fields keep
    // what an earlier tween left in the slot, so they may only be read when endHasNumber is set.
    s.prefix.assign(endText.substr(0, number.begin));
    s.suffix.assign(endText.substr(number.end));
    s.numberTo = number.value;
    s.decimals = number.decimals;
  }
  return t;
}

int Tween::killTweensOf(const Object* target, bool complete) {
  if (target == nullptr || !Engine::exists()) return 0;
  // Looked up rather than taken from current(), which would create a system just to find nothing
  // to kill.
  TweenSystem* system = Engine::current().findSubsystem<TweenSystem>();
  if (system == nullptr) return 0;
  int count = 0;
  // The size is read again each round and s is not used after finish(), because a completion
  // callback may add tweens and grow the pool.
  for (std::uint32_t i = 0; i < system->slots_.size(); ++i) {
    const TweenSystem::Slot& s = system->slots_[i];
    if (s.active && s.target.get() == target) {
      system->finish(i, complete);
      ++count;
    }
  }
  return count;
}

namespace {
TweenSystem* existingSystem() { return Engine::exists() ? Engine::current().findSubsystem<TweenSystem>() : nullptr; }
}  // namespace

Tween& Tween::setEase(Ease ease) {
  if (TweenSystem* system = existingSystem()) {
    if (auto* s = system->find(*this)) s->ease = ease;
  }
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  if (TweenSystem* system = existingSystem()) {
    // The delay can't change once the tween has started, and a negative one counts as 0.
    if (auto* s = system->find(*this); s != nullptr && !s->started) s->delay = seconds > 0.0f ? seconds : 0.0f;
  }
  return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
  if (TweenSystem* system = existingSystem()) {
    if (auto* s = system->find(*this)) s->unscaled = unscaled;
  }
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  if (TweenSystem* system = existingSystem()) {
    // Replaces an earlier callback; a tween holds just one.
    if (auto* s = system->find(*this)) s->onComplete = std::move(callback);
  }
  return *this;
}

bool Tween::active() const {
  TweenSystem* system = existingSystem();
  return system != nullptr && system->find(*this) != nullptr;
}

void Tween::kill(bool complete) {
  if (TweenSystem* system = existingSystem()) {
    // The lookup has to come first: the slot may already belong to a newer tween, which finish()
    // would end instead.
    if (system->find(*this) != nullptr) system->finish(slot_, complete);
  }
}
