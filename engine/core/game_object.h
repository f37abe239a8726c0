#pragma once

// A named scene object with a tag, a layer, an active flag, a Transform and components.
//
// Objects are either live (owned by the engine, in a scene, receiving moments) or
// detached (just built, owned by a std::unique_ptr, no moment has run). Scene files
// and prefabs are built detached, their fields bound, and then handed to
// Engine::adopt, which runs awake()/onEnable() for the whole batch; a batch that fails
// to build is simply dropped. GameObject::create makes a live object at once.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/method_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class GameObject : public Object {
 public:
  // A detached object. `transform` replaces the plain Transform (a RectTransform for UI).
  explicit GameObject(std::string name = "GameObject", std::unique_ptr<Transform> transform = nullptr);
  ~GameObject() override;

  // A live object in the active scene, under `parent` if given.
  static GameObject* create(std::string name, Transform* parent = nullptr);
  // A live object with a custom transform type (e.g. RectTransform).
  template <class TransformT>
  static GameObject* createWith(std::string name, Transform* parent = nullptr);

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  // 0 to 31; another value is refused.
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs awake()/onEnable() or onDisable() at once on every object whose effective
  // state changes.
  void setActive(bool active);

  Transform* transform() const { return transform_.get(); }
  // The transform as a RectTransform (a UI object's), or nullptr.
  RectTransform* rectTransform() const { return transform_->asRect(); }

  bool live() const { return live_; }
  bool destroyPending() const { return destroyPending_; }
  // Survives scene loads (the whole hierarchy of its root).
  bool persistent() const;

  // Adds a component. On a live, active object its awake() and (if enabled)
  // onEnable() run before this returns.
  template <class T, class... Args>
  T* addComponent(Args&&... args);
  // Adds an already constructed component (used by the scene loader).
  Component* addComponent(std::unique_ptr<Component> component);

  template <class T>
  T* getComponent() const;
  template <class T>
  void getComponents(std::vector<T*>& out) const;
  // Searches this object, then its children depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the registered method `method` on every component of this object that has
  // it; false when none has. Inactive objects still receive messages.
  bool sendMessage(std::string_view method, const MethodArg& arg = {});

  // The first live object active in the hierarchy with this name; a name with '/'
  // is a path from a root object ("Canvas/Panel/Button").
  static GameObject* find(std::string_view nameOrPath);
  static GameObject* findWithTag(std::string_view tag);
  static void findGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

  // Deferred to the end of the frame: onDisable(), then onDestroy(), then deletion.
  static void destroy(GameObject* object);
  static void destroy(Component* component);
  static void dontDestroyOnLoad(GameObject* object);

 private:
  friend class Engine;
  friend class Transform;

  static GameObject* adoptNew(std::unique_ptr<GameObject> object);
  void onParentChanged();
  void refreshActiveInHierarchy();
  void attach(Component* component);
  void markDestroyPending();
  void markLive(bool live, int scene);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;
  bool destroyPending_ = false;
  int scene_ = 0;  // scene handle of a root object; children follow their root
  std::unique_ptr<Transform> transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class TransformT>
GameObject* GameObject::createWith(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(std::move(name), std::make_unique<TransformT>());
  if (parent != nullptr) object->transform()->setParent(parent, false);
  return adoptNew(std::move(object));
}

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
  auto component = makeComponent<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  addComponent(std::unique_ptr<Component>(std::move(component)));
  return raw;
}

template <class T>
T* GameObject::getComponent() const {
  if constexpr (std::is_base_of_v<Transform, T>) {
    if (auto* t = dynamic_cast<T*>(transform_.get())) return t;
  }
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::getComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (Transform* child : transform_->children()) {
    if (T* t = child->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  getComponents(out);
  for (Transform* child : transform_->children()) child->gameObject()->getComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const Transform* t = transform_.get(); t != nullptr; t = t->parent()) {
    if (T* c = t->gameObject()->getComponent<T>()) return c;
  }
  return nullptr;
}
