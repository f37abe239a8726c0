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

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/coroutine_support.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class GameObject;
class RectTransform;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // The transform as a RectTransform (a UI object's), or nullptr.
  RectTransform* rectTransform() const;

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
  // Moments a behaviour class may leave alone. The engine visits a behaviour only in
  // the passes its class overrides, and gathers stay contacts only for classes with a
  // stay callback. Components made through makeComponent<T> (addComponent<T>, the
  // scene loader) know their class's hooks; one made any other way counts as having
  // them all.
  enum Hook : std::uint8_t {
    kFixedUpdateHook = 1 << 0,
    kUpdateHook = 1 << 1,
    kLateUpdateHook = 1 << 2,
    kCollisionStayHook = 1 << 3,
    kTriggerStayHook = 1 << 4,
    kAllHooks = 0x1f,
  };
  std::uint8_t hooks() const { return hooks_; }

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
  // The player left the game's window (false: it lost the input focus, was minimised
  // or hidden) or came back to it (true). Called between frames, from the driver.
  virtual void onApplicationFocus(bool) {}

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
  template <class T, class... Args>
  friend std::unique_ptr<T> makeComponent(Args&&... args);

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
  std::uint8_t hooks_ = kAllHooks;
  std::size_t registryIndex_ = 0;
  std::array<std::size_t, 3> passIndex_{};  // place in the engine's per-pass lists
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

template <class M>
struct MemberClass;
template <class C, class F>
struct MemberClass<F C::*> {
  using type = C;
};

// Names each hook through a class derived from T: the pointer's class is the one that
// last declared the member, Behaviour itself when T and its bases leave it alone. A
// hook T makes unreachable (private) counts as overridden.
template <class T>
struct HookProbe : T {
  template <class M>
  static constexpr bool inherited() {
    return std::is_same_v<typename MemberClass<M>::type, Behaviour>;
  }
  // Each hook has two branches with the same body, one for a member the probe cannot
  // name and one for an override, kept apart so that only the second names it.
  // NOLINTBEGIN(bugprone-branch-clone)
  static constexpr std::uint8_t hooks() {
    std::uint8_t h = 0;
    if constexpr (!requires { &HookProbe::fixedUpdate; }) {
      h |= Behaviour::kFixedUpdateHook;
    } else if constexpr (!inherited<decltype(&HookProbe::fixedUpdate)>()) {
      h |= Behaviour::kFixedUpdateHook;
    }
    if constexpr (!requires { &HookProbe::update; }) {
      h |= Behaviour::kUpdateHook;
    } else if constexpr (!inherited<decltype(&HookProbe::update)>()) {
      h |= Behaviour::kUpdateHook;
    }
    if constexpr (!requires { &HookProbe::lateUpdate; }) {
      h |= Behaviour::kLateUpdateHook;
    } else if constexpr (!inherited<decltype(&HookProbe::lateUpdate)>()) {
      h |= Behaviour::kLateUpdateHook;
    }
    if constexpr (!requires { &HookProbe::onCollisionStay2D; }) {
      h |= Behaviour::kCollisionStayHook;
    } else if constexpr (!inherited<decltype(&HookProbe::onCollisionStay2D)>()) {
      h |= Behaviour::kCollisionStayHook;
    }
    if constexpr (!requires { &HookProbe::onTriggerStay2D; }) {
      h |= Behaviour::kTriggerStayHook;
    } else if constexpr (!inherited<decltype(&HookProbe::onTriggerStay2D)>()) {
      h |= Behaviour::kTriggerStayHook;
    }
    return h;
  }
  // NOLINTEND(bugprone-branch-clone)
};

template <class T>
constexpr std::uint8_t hooksOf() {
  if constexpr (std::is_final_v<T>) {
    return Behaviour::kAllHooks;
  } else {
    return HookProbe<T>::hooks();
  }
}
}  // namespace component_detail

// Constructs a component of type T; a behaviour learns which hooks its class has.
template <class T, class... Args>
std::unique_ptr<T> makeComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    static_cast<Behaviour*>(component.get())->hooks_ = component_detail::hooksOf<T>();
  }
  return component;
}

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
