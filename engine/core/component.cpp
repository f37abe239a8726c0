/*
 * Keeps a behaviour's enable state in step with the engine and passes its delayed calls and
 * routines on to the scheduler. refreshEnableState() is where onEnable() and onDisable() are
 * called; setEnabled() reaches it, as do the engine's adopt and teardown paths.
 */
#include "engine/core/component.h"

#include "engine/core/contract.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/hierarchy_clock.h"
#include "engine/core/time.h"

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ != nullptr ? gameObject_->transform() : nullptr; }

RectTransform* Component::rectTransform() const {
  Transform* t = transform();
  return t != nullptr ? t->asRect() : nullptr;
}

Behaviour::~Behaviour() {
  // A behaviour may be destroyed after its Engine, when there is no registry left to leave.
  if (registered_ && Engine::exists()) Engine::current().unregisterBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() != nullptr && gameObject()->activeInHierarchy() && gameObject()->live();
}

void Behaviour::setEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  refreshEnableState();
  HierarchyClock::tick();
}

void Behaviour::refreshEnableState() {
  const bool should = isActiveAndEnabled() && awoken() && !destroyPending();
  if (should && !enableCalled_) {
    // Set before the callback, so a nested setEnabled() inside onEnable() finds the current state
    // and the calls still pair.
    enableCalled_ = true;
    if (!started_ && Engine::exists()) Engine::current().startsPending_ = true;
    onEnable();
  } else if (!should && enableCalled_) {
    enableCalled_ = false;
    onDisable();
    // Comes after onDisable(), so routines started inside it are stopped as well.
    if (Engine::exists()) Engine::current().scheduler().stopRoutines(this);
  }
}

void Behaviour::scheduleInvoke(Method method, float delaySeconds, float repeatSeconds) {
  if (!ENGINE_EXPECT_ENGINE() || !ENGINE_EXPECT(method != nullptr)) return;
  // Passed as an absolute scaled time: at 10 s with a delay of 2, the call is due at 12.
  Engine::current().scheduler().addInvoke(this, method, Time::time() + delaySeconds, repeatSeconds);
}

void Behaviour::cancelInvoke(Method method) {
  if (Engine::exists()) Engine::current().scheduler().cancelInvoke(this, method);
}

void Behaviour::cancelInvoke() { cancelInvoke(static_cast<Method>(nullptr)); }

bool Behaviour::isInvoking(Method method) const {
  return Engine::exists() && Engine::current().scheduler().isInvoking(this, method);
}

RoutineHandle Behaviour::startCoroutine(Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (!ENGINE_EXPECT_ENGINE()) {
    // release() gave up the routine's ownership, so a refused one must be destroyed by hand.
    h.destroy();
    return {};
  }
  return Engine::current().scheduler().startRoutine(this, h);
}

void Behaviour::stopCoroutine(RoutineHandle handle) {
  if (handle && Engine::exists()) Engine::current().scheduler().stopRoutine(this, handle);
}

void Behaviour::stopAllCoroutines() {
  if (Engine::exists()) Engine::current().scheduler().stopRoutines(this);
}
