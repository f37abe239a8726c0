#pragma once

// The engine: owns every live object and runs the frame.
//
// One frame (Engine::frame), in this order:
//   1. Input: queued events are applied.
//   2. Time: unscaled delta = real delta capped at 1/3 s; scaled delta = unscaled x scale.
//   3. First-frame pass: start() of behaviours enabled since the last frame.
//   4. Physics: the accumulator takes the scaled delta; for each whole fixed step
//      (0.02 s): every behaviour's fixedUpdate(), then the physics subsystems' step
//      (one Box2D step and its callbacks). No step runs at time scale 0.
//   5. update() of every enabled behaviour (also at time scale 0, with delta 0).
//   6. Delayed calls and routines that are due.
//   7. Subsystems' afterRoutines() (tweens).
//   8. lateUpdate() of every enabled behaviour.
//   9. Deferred destruction, then a pending scene load. A load restarts the fixed-step
//      clock: the new scene's first physics step comes after a whole fixed step of its
//      own time, whatever remainder the scene before it left, so a scene plays the same
//      however and whenever it is entered.
//  10. Subsystems' draw().
//  11. Settings store save point, if anything changed.
// Any pass may add or remove subsystems, behaviours, routines and delayed calls, and
// may even load a scene at once: lists being walked keep holes instead of shifting
// (compacted once no pass walks them), objects deleted meanwhile are kept until then,
// and a subsystem added during a pass is called from the next pass on (from the next
// frame on when added during the draw step, so before/after draw always pair up).
// Only one Engine exists at a time; tests make one per test. Process-wide lists that
// belong to the running Engine (canvases, cameras, drawables, the UI selection) are
// emptied when an Engine is made and after it is destroyed (engine_reset_hook.h).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_subsystem.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scheduler.h"

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  // Runs one frame of `realDeltaSeconds` real time.
  void frame(double realDeltaSeconds);
  // Runs `count` frames of `deltaSeconds` each (tests and the headless driver).
  void runFrames(int count, double deltaSeconds = 1.0 / 60.0);

  // Makes a detached batch live: each object joins the active scene (roots that are
  // already persistent stay so), then awake()/onEnable() run object by object, in
  // batch order. Objects of the batch may be parents of each other.
  void adopt(std::vector<std::unique_ptr<GameObject>>& batch);

  void addSubsystem(EngineSubsystem* subsystem);
  // Not called again from the moment this returns, also when removed during a pass.
  void removeSubsystem(EngineSubsystem* subsystem);
  // Registers a subsystem that the engine owns; it is destroyed with the engine, after
  // every object and routine is gone.
  EngineSubsystem* adoptSubsystem(std::unique_ptr<EngineSubsystem> subsystem);
  // Whether frames are drawn: some registered subsystem draws. What only drawing needs
  // (particles) is not simulated otherwise.
  bool drawing() const { return drawing_; }
  // The first registered subsystem of type T, or nullptr.
  template <class T>
  T* findSubsystem() const;

  // Application moments: onApplicationPause on every behaviour, then a save point.
  void setApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  // The window lost the player (focus gone, minimised or hidden: false) or has them
  // again (true): onApplicationFocus on every behaviour, once per change; a repeat of
  // the current state does nothing. The engine starts focused.
  void setApplicationFocused(bool focused);
  bool applicationFocused() const { return focused_; }
  // onApplicationQuit on every behaviour, then a save point; the driver then exits.
  void quit();
  bool quitRequested() const { return quitRequested_; }

  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::size_t behaviourCount() const;

  // Destroys every object, persistent ones included, at once.
  void clear();

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Component;
  friend class SceneManager;

  static constexpr int kPersistentScene = -1;

  void registerComponent(Component* component);
  void unregisterBehaviour(Behaviour* behaviour);
  void queueDestroy(GameObject* object);
  void queueDestroy(Component* component);
  void flushDestroyed();
  void destroyNow(GameObject* object);
  void destroyComponentNow(Component* component);
  void teardown(GameObject* object);
  void releaseObjects();
  void compactBehaviours();
  void destroyScene();
  // The fixed-step remainder goes back to zero (a scene load).
  void restartFixedStepClock();
  int activeScene() const { return activeScene_; }
  void setActiveScene(int handle) { activeScene_ = handle; }

  // Held while engine code walks objects, behaviours or subsystems and user code may
  // run: lists are not compacted and deleted objects are kept until the last one ends.
  class Walk {
   public:
    explicit Walk(Engine& engine) : engine_(engine) { ++engine_.walks_; }
    ~Walk() {
      if (--engine_.walks_ == 0) engine_.settle();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    Engine& engine_;
  };
  void settle();
  void compactSubsystems();
  // Calls `call` on the first `count` subsystems still registered.
  template <class Call>
  void eachSubsystem(std::size_t count, Call call);

  // The update passes, each with the behaviours whose class overrides its hook, in
  // creation order like behaviours_.
  enum Pass : std::size_t { kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kPassCount };
  static constexpr std::array<std::uint8_t, kPassCount> kPassHooks = {
      Behaviour::kFixedUpdateHook, Behaviour::kUpdateHook, Behaviour::kLateUpdateHook};

  void runStarts();
  template <class Call>
  void runPass(Pass pass, Call call);
  void savePoint();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;      // objects being deleted
  std::vector<Behaviour*> behaviours_;                      // creation order; nulls compacted at frame end
  std::array<std::vector<Behaviour*>, kPassCount> passes_;  // the same, per pass
  bool behavioursHaveHoles_ = false;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<EngineSubsystem*> subsystems_;  // registration order; nulls compacted when no pass walks
  bool subsystemsHaveHoles_ = false;
  int walks_ = 0;
  std::vector<std::unique_ptr<EngineSubsystem>> ownedSubsystems_;
  Scheduler scheduler_;
  SceneManager scenes_;
  double accumulator_ = 0.0;
  int activeScene_ = 1;
  bool paused_ = false;
  bool focused_ = true;
  bool quitRequested_ = false;
  bool startsPending_ = false;  // some behaviour was enabled and has not started yet
  bool drawing_ = false;
};

template <class T>
T* Engine::findSubsystem() const {
  for (EngineSubsystem* s : subsystems_) {
    if (auto* t = dynamic_cast<T*>(s)) return t;
  }
  return nullptr;
}
