/*
 * Carries a scene object from construction through activation to deferred destruction. A new
 * object is built detached, parented, then handed to the engine, which owns it from then on.
 * Activity flows down the transform tree: each object combines its own flag with its parent's
 * cached effective state, and a change wakes components before it reaches the children.
 * Destruction only sets flags and queues here, so lookups skip a doomed object while pointers to
 * it still work until the engine flushes its queue.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/contract.h"
#include "engine/core/engine.h"
#include "engine/core/hierarchy_clock.h"
#include "engine/core/log.h"

const std::vector<std::unique_ptr<Component>>& component_detail::componentsOf(const GameObject* object) {
  return object->components();
}

Component* component_detail::transformOf(const GameObject* object) { return object->transform(); }

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform)
    : name_(std::move(name)), transform_(transform ? std::move(transform) : std::make_unique<Transform>()) {
  transform_->gameObject_ = this;
}

GameObject::~GameObject() {
  // Components go before the transform, in reverse order of addition.
  while (!components_.empty()) components_.pop_back();
  transform_.reset();
}

// Without an engine the result is null and the object dies with the by-value parameter, so callers
// must check before using it.
GameObject* GameObject::adoptNew(std::unique_ptr<GameObject> object) {
  if (!ENGINE_EXPECT_ENGINE()) return nullptr;
  GameObject* raw = object.get();
  std::vector<std::unique_ptr<GameObject>> batch;
  batch.push_back(std::move(object));
  Engine::current().adopt(batch);
  return raw;
}

GameObject* GameObject::create(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(std::move(name));
  // Parented while still detached, so awake() already runs with the parent in place.
  if (parent != nullptr) object->transform()->setParent(parent, false);
  return adoptNew(std::move(object));
}

void GameObject::setLayer(int layer) {
  if (!ENGINE_EXPECT(layer >= 0 && layer < 32)) return;
  layer_ = layer;
}

// Only the root's scene handle counts, so a child's own scene_ is never consulted.
bool GameObject::persistent() const {
  const Transform* t = transform_.get();
  while (t->parent() != nullptr) t = t->parent();
  return t->gameObject()->scene_ == Engine::kPersistentScene;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
}

void GameObject::onParentChanged() { refreshActiveInHierarchy(); }

void GameObject::refreshActiveInHierarchy() {
  const Transform* parent = transform_->parent();
  const bool now = activeSelf_ && (parent == nullptr || parent->gameObject()->activeInHierarchy_);
  // Descendants depend on this object only through the effective flag, so an unchanged value ends
  // the recursion. For example, setActive(true) under an inactive parent changes activeSelf_ but
  // runs no hooks.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  HierarchyClock::tick();
  if (live_) {
    // Index loops: a moment may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      // The active flag is read again for each component because an earlier awake() may have
      // deactivated this object. Setting awoken_ before the call keeps a nested refresh from
      // waking the component twice.
      if (now && !c->awoken_ && !c->destroyPending_ && activeInHierarchy_) {
        c->awoken_ = true;
        c->awake();
      }
      if (auto* b = dynamic_cast<Behaviour*>(c)) b->refreshEnableState();
    }
  }
  for (std::size_t i = 0; i < transform_->children().size(); ++i) {
    transform_->children()[i]->gameObject()->refreshActiveInHierarchy();
  }
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  // On a detached object nothing is registered or woken yet.
  if (live_) attach(raw);
  HierarchyClock::tick();
  return raw;
}

// On an inactive object awake() is left to refreshActiveInHierarchy(), which runs it when the
// object first becomes active.
void GameObject::attach(Component* c) {
  Engine::current().registerComponent(c);
  if (activeInHierarchy_ && !c->awoken_) {
    c->awoken_ = true;
    c->awake();
  }
  if (auto* b = dynamic_cast<Behaviour*>(c)) b->refreshEnableState();
}

bool GameObject::sendMessage(std::string_view method, const MethodArg& arg) {
  bool handled = false;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyPending_) continue;
    // The call stands left of the ||, so a component that handled the message does not stop later
    // ones from receiving it.
    handled = MethodRegistry::call(c, method, arg) || handled;
  }
  return handled;
}

GameObject* GameObject::find(std::string_view nameOrPath) {
  if (!Engine::exists()) return nullptr;
  const std::size_t slash = nameOrPath.find('/');
  // "Canvas/Panel/Button" splits into the root name "Canvas" and the rest "Panel/Button"; without
  // a slash, the whole string is the name.
  const std::string_view first = nameOrPath.substr(0, slash);
  for (const auto& o : Engine::current().objects()) {
    if (!o->activeInHierarchy_ || o->destroyPending_ || o->name_ != first) continue;
    if (slash == std::string_view::npos) return o.get();
    if (o->transform_->parent() != nullptr) continue;  // paths start at a root
    Transform* t = o->transform_->find(nameOrPath.substr(slash + 1));
    // A missing or inactive target does not end the search, as another root may share the first
    // name.
    if (t != nullptr && t->gameObject()->activeInHierarchy_) return t->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
  if (!Engine::exists()) return nullptr;
  for (const auto& o : Engine::current().objects()) {
    if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) return o.get();
  }
  return nullptr;
}

// Matches are appended; whatever `out` already holds stays.
void GameObject::findGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
  if (!Engine::exists()) return;
  for (const auto& o : Engine::current().objects()) {
    if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) out.push_back(o.get());
  }
}

// Marking the whole subtree makes a later destroy() of a descendant return early, so only the top
// object is queued.
void GameObject::markDestroyPending() {
  destroyPending_ = true;
  for (Transform* child : transform_->children()) child->gameObject()->markDestroyPending();
}

void GameObject::destroy(GameObject* object) {
  if (object == nullptr || object->destroyPending_) return;
  if (!object->live_) {
    Log::error("destroy of a detached object \"" + object->name_ + "\" ignored; its owner deletes it");
    return;
  }
  object->markDestroyPending();
  Engine::current().queueDestroy(object);
}

void GameObject::destroy(Component* component) {
  if (component == nullptr || component->destroyPending_) return;
  if (dynamic_cast<Transform*>(component) != nullptr) {
    Log::error("a Transform cannot be destroyed; destroy its GameObject instead");
    return;
  }
  GameObject* owner = component->gameObject_;
  if (owner == nullptr || !owner->live_) return;
  component->destroyPending_ = true;
  Engine::current().queueDestroy(component);
}

void GameObject::dontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  Transform* root = object->transform_->root();
  root->gameObject()->scene_ = Engine::kPersistentScene;
}

void GameObject::markLive(bool live, int scene) {
  live_ = live;
  HierarchyClock::tick();
  // A persistent root keeps its handle, and a child's is left untouched.
  if (transform_->parent() == nullptr && scene_ != Engine::kPersistentScene) scene_ = scene;
}
