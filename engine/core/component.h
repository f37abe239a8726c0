#pragma once

// Components live on a GameObject and receive the engine moments.
//
// Moment order within one frame is fixed by Engine::frame (engine/core/engine.h).
// Rules every component relies on:
//  - The constructor must not touch the engine: fields may still be bound from scene
//    data after it. Set-up that needs fields or other objects belongs in awake().
//  - awake() runs once, when the component first finds its object active in the
//    hierarchy (at once for a component added to an active object, also mid-frame).
//  - onEnable() follows awake() and runs again every time the component becomes
//    enabled and active in the hierarchy; onDisable() is its mirror.
//  - start() runs once, in the first-frame pass of the frame after the component was
//    enabled, before its first fixedUpdate() and its first update().
//  - onDestroy() runs at the end of the frame in which the object or component was
//    destroyed, after onDisable(), and only if awake() ran.

#include <coroutine>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  template <class T>
  T* getComponent() const;

  // Destroyed at the end of this frame (the engine's deferred destruction).
  bool destroyPending() const { return destroyPending_; }
  bool awoken() const { return awoken_; }

 protected:
  virtual void awake() {}
  virtual void onDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool destroyPending_ = false;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  // Calls onEnable()/onDisable() at once when the effective state changes.
  void setEnabled(bool value);
  // enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Delayed calls of a member function on scaled time. They run in the frame's
  // delayed-call pass once `delaySeconds` of scaled time have passed, also while the
  // behaviour is disabled, and die with the component.
  template <class T>
  void invoke(void (T::*method)(), float delaySeconds);
  template <class T>
  void invokeRepeating(void (T::*method)(), float delaySeconds, float repeatSeconds);
  template <class T>
  void cancelInvoke(void (T::*method)());
  template <class T>
  bool isInvoking(void (T::*method)()) const;
  void cancelInvoke();

  // Stepwise routines. The routine runs at once up to its first wait; it is resumed in
  // the frame's routine pass, and ends without resuming when this behaviour is
  // destroyed or disabled (or its object deactivated).
  RoutineHandle startCoroutine(Routine routine);
  void stopCoroutine(RoutineHandle handle);
  void stopAllCoroutines();

  // Physics callbacks, delivered after the physics step that produced them.
  virtual void onCollisionEnter2D(const Collision2D&) {}
  virtual void onCollisionStay2D(const Collision2D&) {}
  virtual void onCollisionExit2D(const Collision2D&) {}
  virtual void onTriggerEnter2D(Collider2D*) {}
  virtual void onTriggerStay2D(Collider2D*) {}
  virtual void onTriggerExit2D(Collider2D*) {}

  // Application moments: pause when the app goes to the background, quit before exit.
  virtual void onApplicationPause(bool) {}
  virtual void onApplicationQuit() {}

 protected:
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}

 private:
  friend class GameObject;
  friend class Engine;

  using Method = void (Behaviour::*)();
  void scheduleInvoke(Method method, float delaySeconds, float repeatSeconds);
  void cancelInvoke(Method method);
  bool isInvoking(Method method) const;

  // The engine's view of the enable state, so onEnable/onDisable pair up exactly.
  void refreshEnableState();

  bool enabled_ = true;
  bool enableCalled_ = false;
  bool started_ = false;
  bool registered_ = false;
  std::size_t registryIndex_ = 0;
};

template <class T>
void Behaviour::invoke(void (T::*method)(), float delaySeconds) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  scheduleInvoke(static_cast<Method>(method), delaySeconds, -1.0f);
}

template <class T>
void Behaviour::invokeRepeating(void (T::*method)(), float delaySeconds, float repeatSeconds) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  scheduleInvoke(static_cast<Method>(method), delaySeconds, repeatSeconds);
}

template <class T>
void Behaviour::cancelInvoke(void (T::*method)()) {
  cancelInvoke(static_cast<Method>(method));
}

template <class T>
bool Behaviour::isInvoking(void (T::*method)()) const {
  return isInvoking(static_cast<Method>(method));
}

namespace component_detail {
const std::vector<std::unique_ptr<Component>>& componentsOf(const GameObject* object);
Component* transformOf(const GameObject* object);
}  // namespace component_detail

// Defined here, not with GameObject, so that a component's own header is enough.
template <class T>
T* Component::getComponent() const {
  if (gameObject_ == nullptr) return nullptr;
  if constexpr (std::is_base_of_v<Transform, T> || !std::is_base_of_v<Component, T>) {
    if (auto* t = dynamic_cast<T*>(component_detail::transformOf(gameObject_))) return t;
  }
  for (const auto& c : component_detail::componentsOf(gameObject_)) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}
