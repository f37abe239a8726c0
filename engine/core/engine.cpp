/*
 * Owns the game objects, runs the frame's passes over their behaviours and deletes what was
 * destroyed. adopt() makes a batch live and registers its behaviours in one full list and in a
 * list per pass; frame() then drives those lists, the subsystems and the scheduler in a fixed
 * order. Callbacks may add or destroy things at almost any point, so a Walk marks a running
 * iteration: until it ends, removed entries stay as null slots and dead objects wait in
 * graveyard_. Destruction is queued, run by flushDestroyed() and completed by releaseObjects().
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "engine/core/contract.h"
#include "engine/core/engine_reset_hook.h"
#include "engine/core/hierarchy_clock.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/settings_store.h"

namespace {
Engine* currentEngine = nullptr;
constexpr std::size_t kReservedObjects = 4096;
constexpr std::size_t kReservedSubsystems = 32;
}  // namespace

Engine::Engine() {
  ENGINE_EXPECT(currentEngine == nullptr);  // one Engine at a time
  currentEngine = this;
  Time::reset();
  Input::reset();
  EngineResetHook::resetAll();
  objects_.reserve(kReservedObjects);
  graveyard_.reserve(kReservedObjects);
  behaviours_.reserve(kReservedObjects);
  for (auto& list : passes_) list.reserve(kReservedObjects);
  destroyObjects_.reserve(256);
  destroyComponents_.reserve(256);
  subsystems_.reserve(kReservedSubsystems);
}

Engine::~Engine() {
  // Runs while currentEngine and the subsystems are still in place, because onDisable() and
  // onDestroy() may use them.
  clear();
  scheduler_.clear();
  // The raw pointers go before their owners, so the list does not hold dangling entries while the
  // owned subsystems are destroyed.
  subsystems_.clear();
  ownedSubsystems_.clear();
  EngineResetHook::resetAll();
  if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::current() {
  // Callers that may run without an Engine check exists() (ENGINE_EXPECT_ENGINE) first:
  // there is no Engine to hand out in its place.
  if (!ENGINE_EXPECT(currentEngine != nullptr)) std::abort();
  return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

void Engine::addSubsystem(EngineSubsystem* subsystem) {
  if (!ENGINE_EXPECT(subsystem != nullptr)) return;
  // Adding the same subsystem twice keeps one entry, so it is called once per step.
  if (std::find(subsystems_.begin(), subsystems_.end(), subsystem) == subsystems_.end()) {
    subsystems_.push_back(subsystem);
  }
  drawing_ = drawing_ || (subsystem != nullptr && subsystem->draws());
}

void Engine::removeSubsystem(EngineSubsystem* subsystem) {
  if (subsystem == nullptr) return;
  for (EngineSubsystem*& s : subsystems_) {
    if (s == subsystem) {
      // The slot is emptied, not erased: erasing would shift later subsystems under a running walk
      // and make it skip one.
      s = nullptr;
      subsystemsHaveHoles_ = true;
    }
  }
  if (walks_ == 0) compactSubsystems();
  // Recomputed from the rest, as another subsystem may still draw.
  drawing_ = std::any_of(subsystems_.begin(), subsystems_.end(),
                         [](const EngineSubsystem* s) { return s != nullptr && s->draws(); });
}

void Engine::compactSubsystems() {
  if (!subsystemsHaveHoles_) return;
  std::erase(subsystems_, nullptr);
  subsystemsHaveHoles_ = false;
}

// The caller fixes `count`, so subsystems added by a call are not visited in this round. Slots are
// read by index because such an addition may move the vector's storage.
template <class Call>
void Engine::eachSubsystem(std::size_t count, Call call) {
  const Walk walk(*this);
  for (std::size_t i = 0; i < count; ++i) {
    if (EngineSubsystem* s = subsystems_[i]) call(s);
  }
}

void Engine::settle() {
  // Goes first, since destructors of behaviours leave holes that the next call closes. Subsystems
  // are compacted here without a look at walks_, so this must not run inside a walk.
  graveyard_.clear();
  compactBehaviours();
  compactSubsystems();
}

EngineSubsystem* Engine::adoptSubsystem(std::unique_ptr<EngineSubsystem> subsystem) {
  EngineSubsystem* raw = subsystem.get();
  if (!ENGINE_EXPECT(raw != nullptr)) return nullptr;
  ownedSubsystems_.push_back(std::move(subsystem));
  addSubsystem(raw);
  return raw;
}

std::size_t Engine::behaviourCount() const {
  // Holes may be present until the next compaction, so the list's size would count too many.
  return static_cast<std::size_t>(
      std::count_if(behaviours_.begin(), behaviours_.end(), [](const Behaviour* b) { return b != nullptr; }));
}

// --- objects ---------------------------------------------------------------

void Engine::adopt(std::vector<std::unique_ptr<GameObject>>& batch) {
  // The batch will occupy the indexes from here on; the loops below use them to reach only the new
  // objects.
  const std::size_t first = objects_.size();
  for (auto& object : batch) {
    if (!object || object->live_) continue;
    object->markLive(true, activeScene_);
    objects_.push_back(std::move(object));
  }
  batch.clear();
  const Walk walk(*this);
  // Moments run only after the whole batch is live, so awake() may find its siblings.
  const std::size_t last = objects_.size();
  for (std::size_t i = first; i < last; ++i) {
    GameObject* o = objects_[i].get();
    // Behaviours of the whole batch are registered before the first awake(), and by index, as
    // components_ may grow later during callbacks.
    for (std::size_t c = 0; c < o->components_.size(); ++c) registerComponent(o->components_[c].get());
  }
  // The bound is tested against the current size too, because an awake() can lead to
  // releaseObjects(), which shortens the list.
  for (std::size_t i = first; i < last && i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    for (std::size_t c = 0; c < o->components_.size(); ++c) {
      Component* comp = o->components_[c].get();
      // Components of an inactive object are passed over and remain unawoken. The flag is set
      // before the call, so a nested visit cannot run awake() twice.
      if (o->activeInHierarchy_ && !comp->awoken_ && !comp->destroyPending_) {
        comp->awoken_ = true;
        comp->awake();
      }
      // Must follow awake(): refreshEnableState() refuses to enable a component that is not
      // awoken.
      if (auto* b = dynamic_cast<Behaviour*>(comp)) b->refreshEnableState();
    }
  }
}

void Engine::registerComponent(Component* component) {
  auto* b = dynamic_cast<Behaviour*>(component);
  if (b == nullptr || b->registered_) return;
  b->registered_ = true;
  // The stored positions let unregisterBehaviour() find the slots without a search;
  // compactBehaviours() has to rewrite them whenever entries move.
  b->registryIndex_ = behaviours_.size();
  behaviours_.push_back(b);
  for (std::size_t p = 0; p < kPassCount; ++p) {
    // A class that does not override a pass's moment is left out of that list and costs nothing
    // there.
    if ((b->hooks_ & kPassHooks[p]) == 0) continue;
    b->passIndex_[p] = passes_[p].size();
    passes_[p].push_back(b);
  }
}

void Engine::unregisterBehaviour(Behaviour* behaviour) {
  // The slot must still hold this behaviour before it is emptied, otherwise a stale index could
  // remove another one.
  if (behaviour->registryIndex_ < behaviours_.size() && behaviours_[behaviour->registryIndex_] == behaviour) {
    behaviours_[behaviour->registryIndex_] = nullptr;
    behavioursHaveHoles_ = true;
  }
  for (std::size_t p = 0; p < kPassCount; ++p) {
    auto& list = passes_[p];
    const std::size_t i = behaviour->passIndex_[p];
    if ((behaviour->hooks_ & kPassHooks[p]) != 0 && i < list.size() && list[i] == behaviour) list[i] = nullptr;
  }
  behaviour->registered_ = false;
}

void Engine::compactBehaviours() {
  // Moving entries during a walk would make its index skip or repeat behaviours, so holes wait for
  // a later call.
  if (!behavioursHaveHoles_ || walks_ > 0) return;
  std::erase(behaviours_, nullptr);
  // Survivors keep their order but change position: in [A, null, C], C moves from index 2 to 1.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = i;
  for (std::size_t p = 0; p < kPassCount; ++p) {
    auto& list = passes_[p];
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->passIndex_[p] = i;
  }
  behavioursHaveHoles_ = false;
}

void Engine::queueDestroy(GameObject* object) { destroyObjects_.push_back(object); }
void Engine::queueDestroy(Component* component) { destroyComponents_.push_back(component); }

void Engine::teardown(GameObject* object) {
  // onDisable and onDestroy run while the whole subtree still exists.
  object->destroyPending_ = true;
  for (auto& c : object->components_) {
    c->destroyPending_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->refreshEnableState();
  }
  // Children are torn down before this object's own onDestroy() calls, so those of the descendants
  // run first. The size is read again on each turn, as callbacks may change the list.
  for (std::size_t i = 0; i < object->transform_->children().size(); ++i) {
    teardown(object->transform_->children()[i]->gameObject());
  }
  for (std::size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    // A component that never had awake() gets no onDestroy() either.
    if (c->awoken_) c->onDestroy();
  }
  // A child that one of those onDestroy() calls made goes with its parent too;
  // otherwise it would be deleted without ever being disabled.
  for (std::size_t i = 0; i < object->transform_->children().size(); ++i) {
    GameObject* child = object->transform_->children()[i]->gameObject();
    if (!child->destroyPending_) teardown(child);
  }
}

// Runs the callbacks for a subtree but deletes nothing: teardown() leaves destroyPending_ set, and
// releaseObjects() collects the objects by that flag.
void Engine::destroyNow(GameObject* object) {
  if (object == nullptr || !object->live_) return;
  const Walk walk(*this);
  teardown(object);
  // Detached so that a surviving parent does not keep a child that is about to be deleted.
  object->transform_->setParent(nullptr, false);
}

void Engine::destroyComponentNow(Component* component) {
  GameObject* owner = component->gameObject_;
  const Walk walk(*this);
  // Leads to onDisable() only if the component is already marked destroyPending_ or is otherwise
  // inactive, so the mark has to be set beforehand.
  if (auto* b = dynamic_cast<Behaviour*>(component)) b->refreshEnableState();
  if (component->awoken_) component->onDestroy();
  auto& list = owner->components_;
  // Looked up after the callbacks, which may have moved entries. Erasing deletes the component at
  // once, unlike an object, which passes through graveyard_.
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
  if (it != list.end()) list.erase(it);
  HierarchyClock::tick();
}

void Engine::releaseObjects() {
  // Every object whose destruction ran is deleted; Refs to it now read null. Moved
  // out first: destructors must not run while objects_ is being rearranged. While a
  // pass walks (a scene loaded at once from inside one), they are kept until it ends.
  auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                    [](const std::unique_ptr<GameObject>& o) { return !o->destroyPending_; });
  for (auto it = keep; it != objects_.end(); ++it) (*it)->live_ = false;
  if (keep != objects_.end()) HierarchyClock::tick();
  std::move(keep, objects_.end(), std::back_inserter(graveyard_));
  objects_.erase(keep, objects_.end());
  // Deleting inside a walk could free an object whose callback is still running.
  if (walks_ == 0) graveyard_.clear();
  compactBehaviours();
}

void Engine::flushDestroyed() {
  // Destruction may queue more destruction (onDestroy destroying others): loop.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // Single components go first. One whose object is being destroyed is left to teardown(), so
    // its callbacks do not run twice, and an entry whose target is already gone reads null.
    for (std::size_t i = 0; i < destroyComponents_.size(); ++i) {
      if (Component* c = destroyComponents_[i].get()) {
        if (c->gameObject_ != nullptr && !c->gameObject_->destroyPending_) destroyComponentNow(c);
      }
    }
    destroyComponents_.clear();
    // Reads the size on each turn, so objects queued by an onDestroy() are handled in the same
    // round; components queued here bring another turn of the outer loop.
    for (std::size_t i = 0; i < destroyObjects_.size(); ++i) {
      if (GameObject* o = destroyObjects_[i].get()) destroyNow(o);
    }
    destroyObjects_.clear();
    releaseObjects();
  }
  compactBehaviours();
}

void Engine::destroyScene() {
  // Subsystems hear of the unloading while the scene's objects still exist.
  eachSubsystem(subsystems_.size(), [](EngineSubsystem* s) { s->sceneUnloading(); });
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    // Only roots are picked, as teardown() takes their children along. A persistent root keeps its
    // whole subtree.
    if (o->transform_->parent() == nullptr && !o->persistent() && !o->destroyPending_) {
      o->markDestroyPending();
      destroyNow(o);
    }
  }
  releaseObjects();
  // Handles what the callbacks above queued.
  flushDestroyed();
}

void Engine::restartFixedStepClock() {
  // Drops the unspent time, so what follows does not begin with catch-up steps.
  accumulator_ = 0.0;
  Time::interpolation_ = 0.0f;
}

// Like destroyScene(), but persistent roots go too and subsystems are not told.
void Engine::clear() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o->transform_->parent() == nullptr && !o->destroyPending_) {
      o->markDestroyPending();
      destroyNow(o);
    }
  }
  releaseObjects();
  flushDestroyed();
  objects_.clear();
}

// --- the frame -------------------------------------------------------------

void Engine::runStarts() {
  if (!startsPending_) return;
  // Cleared before the loop: a behaviour enabled by some start() sets it again and, if the loop
  // has already passed it, is started next frame.
  startsPending_ = false;
  const Walk walk(*this);
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    // A behaviour disabled before its turn keeps started_ false; enabling it later raises
    // startsPending_ again.
    if (b == nullptr || b->started_ || !b->enableCalled_ || b->destroyPending()) continue;
    b->started_ = true;
    b->start();
  }
}

// A pass reads its count once: behaviours created during it wait for their start() in
// the next frame anyway. By index, as the list may grow meanwhile.
template <class Call>
void Engine::runPass(Pass pass, Call call) {
  const Walk walk(*this);
  // A reference to the vector, not to its elements, so it remains valid when the list grows and
  // its storage moves.
  const std::vector<Behaviour*>& list = passes_[pass];
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    // Tested at the moment of the visit, so a behaviour disabled or destroyed by an earlier one in
    // the same pass is skipped.
    if (b != nullptr && b->started_ && b->enableCalled_ && !b->destroyPending()) call(*b);
  }
}

void Engine::savePoint() {
  SettingsStore& store = SettingsStore::active();
  if (store.dirty()) store.save();
}

void Engine::frame(double realDeltaSeconds) {
  // 1. Input.
  Input::beginFrame();

  // 2. Time.
  const double real = realDeltaSeconds < 0.0 ? 0.0 : realDeltaSeconds;
  Time::realtime_ += real;
  // Capped so that a long stall does not ask for a flood of physics steps; realtime_ above keeps
  // the full span.
  Time::unscaledDeltaTime_ = static_cast<float>(std::min(real, static_cast<double>(kMaxFrameSeconds)));
  Time::unscaledTime_ += Time::unscaledDeltaTime_;
  // With a time scale of 0, scaled time and physics stand still while the unscaled clocks go on.
  Time::deltaTime_ = Time::unscaledDeltaTime_ * Time::timeScale_;
  Time::time_ += Time::deltaTime_;
  ++Time::frameCount_;

  // 3. First-frame calls.
  runStarts();

  // 4. Physics steps.
  accumulator_ += Time::deltaTime_;
  const double step = Time::fixedDeltaTime_;
  // With a step of 0.02 and 0.05 accumulated, this runs twice and leaves 0.01, an interpolation of
  // 0.5. The small tolerance lets a step run when rounding leaves the sum a hair short.
  while (accumulator_ >= step - 1e-9) {
    accumulator_ -= step;
    Time::fixedTime_ += step;
    Time::inFixedStep_ = true;
    // Comes before the subsystems' physicsStep(), so what fixedUpdate() sets can count in the same
    // step.
    runPass(kFixedUpdatePass, [](Behaviour& b) { b.fixedUpdate(); });
    eachSubsystem(subsystems_.size(), [step](EngineSubsystem* s) { s->physicsStep(static_cast<float>(step)); });
    Time::inFixedStep_ = false;
  }
  // The tolerance can leave a tiny negative remainder, which would make the interpolation
  // negative.
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  Time::interpolation_ = static_cast<float>(accumulator_ / step);

  // 5. Frame updates.
  runPass(kUpdatePass, [](Behaviour& b) { b.update(); });

  // 6. Delayed calls and routines.
  scheduler_.runDue(Time::time_);

  // 7. Tweens.
  eachSubsystem(subsystems_.size(), [](EngineSubsystem* s) { s->afterRoutines(); });

  // 8. After-frame updates.
  runPass(kLateUpdatePass, [](Behaviour& b) { b.lateUpdate(); });

  // 9. Destruction, then a pending scene load.
  flushDestroyed();
  // Follows the flush, so objects destroyed this frame are gone before a new scene arrives.
  scenes_.applyPending();

  // 10. Draw. The three steps reach the same subsystems.
  {
    const Walk drawStep(*this);  // no compaction between the three steps
    const std::size_t drawCount = subsystems_.size();
    const bool drawing = std::any_of(subsystems_.begin(), subsystems_.end(),
                                     [](const EngineSubsystem* s) { return s != nullptr && s->draws(); });
    // draw() is called even when no subsystem draws; only the steps around it are left out.
    if (drawing) eachSubsystem(drawCount, [](EngineSubsystem* s) { s->beforeDraw(); });
    eachSubsystem(drawCount, [](EngineSubsystem* s) { s->draw(); });
    if (drawing) eachSubsystem(drawCount, [](EngineSubsystem* s) { s->afterDraw(); });
  }

  // 11. Save point.
  savePoint();
}

void Engine::runFrames(int count, double deltaSeconds) {
  // A quit requested during a frame lets that frame finish and stops the next.
  for (int i = 0; i < count && !quitRequested_; ++i) frame(deltaSeconds);
}

void Engine::setApplicationPaused(bool paused) {
  paused_ = paused;
  {
    // The inner block ends the walk before the save point, which then also writes settings changed
    // by the callbacks.
    const Walk walk(*this);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      // Asks for awoken, not enabled, so disabled behaviours are told as well.
      if (Behaviour* b = behaviours_[i]; b != nullptr && b->awoken() && !b->destroyPending())
        b->onApplicationPause(paused);
    }
  }
  savePoint();
}

void Engine::setApplicationFocused(bool focused) {
  // Repeated reports of the same state are dropped; setApplicationPaused() has no such test and
  // passes on each call.
  if (focused == focused_) return;
  focused_ = focused;
  const Walk walk(*this);
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    if (Behaviour* b = behaviours_[i]; b != nullptr && b->awoken() && !b->destroyPending())
      b->onApplicationFocus(focused);
  }
}

void Engine::quit() {
  if (quitRequested_) return;
  // Set before the callbacks, so a quit() from inside onApplicationQuit() returns at once.
  quitRequested_ = true;
  {
    const Walk walk(*this);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      if (Behaviour* b = behaviours_[i]; b != nullptr && b->awoken() && !b->destroyPending()) b->onApplicationQuit();
    }
  }
  savePoint();
}
