/*
 * Builds game objects from scene JSON or from a prefab, in two passes. The first walks the
 * documents, creates objects, transforms and components, indexes ids and queues a Binding for
 * transform and component fields; the second, bindAll(), reads the queued values once all objects
 * exist, so a reference may point forward or into another file. Layouts are finished after that
 * and the objects handed over. Bindings point into the JSON and into strings the builder keeps, so
 * both must stay put until the second pass is over. A failure at any step gives up the whole
 * build.
 */
#include "engine/data/scene_builder.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/data/data_types.h"
#include "engine/data/field_codec.h"
#include "engine/data/prefab_asset.h"
#include "engine/data/type_registry.h"

// Copied into each Builder when it is made, so a change in the middle of a build takes effect from
// the next one on.
bool holdLayoutsWhileBuilding = true;

namespace {

using nlohmann::json;

// Children deeper than this are refused instead of recursing without bound.
constexpr int kMaxNesting = 64;
constexpr int kLayerCount = 32;

// A finished error line; distinct from LoadError, which carries only a reason.
class BuildFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string joinPath(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

// An object's place in its list, "objects[3]" or "children[0]": the name of a name-less
// object in messages, made into text only when a message or such a name needs it.
struct ListPlace {
  const char* list;
  std::size_t index;
  std::string text() const { return std::string(list) + "[" + std::to_string(index) + "]"; }
};

std::string joinPath(const std::string& parentPath, const ListPlace& place) { return joinPath(parentPath, place.text()); }

bool oneOf(const std::string& key, std::initializer_list<const char*> keys) {
  return std::any_of(keys.begin(), keys.end(), [&key](const char* k) { return key == k; });
}

// Lives for one build. It owns the objects until take() and serves the field readers as their
// LoadContext during bindAll(), where currentFile_ and currentPrefix_ say which document the field
// being read came from.
class Builder final : public LoadContext {
 public:
  Builder() {
    registerDataTypes();
    transformInfo_ = TypeRegistry::find("Transform");
    rectInfo_ = TypeRegistry::find("RectTransform");
  }

  // Has objects to destroy when the build failed; after take() the list is empty. Popping from the
  // back undoes creation order, since buildObject appends a parent before it builds the children.
  ~Builder() override {
    // Children before parents, so no transform outlives the object it points at.
    while (!objects_.empty()) objects_.pop_back();
  }

  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  void addFile(const std::string& fileName, const json& objects) {
    // The name is copied into the builder because bindings keep its address until bindAll(), after
    // this call has ended. The empty prefix puts the ids of all files in one namespace, so two
    // files using the same id clash.
    const Scope scope{&fileNames_.emplace_back(fileName), &kNoPrefix};
    if (!objects.is_array()) fail(scope, "", "objects", "expected a list, got " + describeJsonKind(objects));
    for (std::size_t i = 0; i < objects.size(); ++i) {
      buildAny(objects[i], scope, nullptr, "", ListPlace{"objects", i}, 0);
    }
  }

  // The root goes straight to buildObject, so a "prefab" key on it is an unknown key, while its
  // children may be instances.
  void addPrefab(const PrefabAsset& prefab) {
    const Scope scope{&prefab.fileName(), &kNoPrefix};
    buildObject(prefab.root(), scope, nullptr, "", ListPlace{"objects", 0}, 0);
  }

  // Runs in queue order, which gives overrides their effect: an instance queues the prefab's own
  // fields first and its changes later, so the later value for the same field is read last.
  void bindAll() {
    for (const Binding& b : bindings_) {
      currentFile_ = b.file;
      // object() looks ids up under this prefix, so "@door" written inside instance "shop" finds
      // that instance's door and not one of the scene.
      currentPrefix_ = b.prefix;
      try {
        b.field->read(b.target, *b.value, *this);
      } catch (const std::exception& e) {
        const std::string field = b.group != nullptr ? std::string(b.group) + "." + *b.fieldName : *b.fieldName;
        fail(Scope{b.file, b.prefix}, componentWhere(*b.path, b.typeName), field, e.what());
      }
    }
  }

  // Parents before children, as objects_ holds them.
  void finishLayouts() {
    for (const auto& o : objects_) o->transform()->finishLayout();
  }

  std::vector<std::unique_ptr<GameObject>> take() { return std::move(objects_); }

  GameObject* object(std::string_view id) override {
    GameObject* found = findId(*currentPrefix_, id);
    if (found == nullptr) throw LoadError("no object with id \"" + std::string(id) + "\"");
    return found;
  }

  // `index` counts from 0 over the components that are instances of the type. With two matches,
  // index 1 returns the second, and index 2 ends with `seen` at 2 and the message "has 2 ..., no
  // #2". The transform can answer index 0 and is not part of the count.
  Component* component(std::string_view id, std::string_view typeName, int index) override {
    const TypeInfo* info = TypeRegistry::find(typeName);
    if (info == nullptr) throw LoadError("unknown type \"" + std::string(typeName) + "\"");
    if (info->isAsset) throw LoadError(std::string(typeName) + " is an asset type, not a component");
    GameObject* o = object(id);
    if (index == 0 && info->isInstance(o->transform())) return o->transform();
    int seen = 0;
    for (const auto& c : o->components()) {
      if (info->isInstance(c.get()) && seen++ == index) return c.get();
    }
    if (index == 0) throw LoadError("object \"" + std::string(id) + "\" has no " + std::string(typeName));
    throw LoadError("object \"" + std::string(id) + "\" has " + std::to_string(seen) + " " + std::string(typeName) +
                    ", no #" + std::to_string(index));
  }

  std::shared_ptr<Asset> asset(std::type_index type, std::string_view path) override {
    std::string error;
    std::shared_ptr<Asset> a = AssetDatabase::load(type, path, error);
    if (!a) throw LoadError(error);
    return a;
  }

  const std::string& fileName() const override { return *currentFile_; }

 private:
  // Bindings copy these two pointers, so the strings must outlive bindAll(): file names sit in
  // fileNames_ or in a prefab that stays alive, prefixes in kept_ or kNoPrefix.
  struct Scope {
    const std::string* file;
    const std::string* prefix;  // "" in a file; "instanceId/" inside a prefab instance
  };

  struct Binding {
    Object* target;
    const FieldInfo* field;
    const json* value;
    // Shared with the scope, the object and the document: no copies per field. The
    // error line's parts are joined only when a field fails.
    const std::string* file;
    const std::string* prefix;
    const std::string* path;      // the object's path, kept once per object
    const std::string* typeName;  // the component's type, or nullptr for a transform field
    const char* group;            // "transform" or "rect" before a transform field's name
    const std::string* fieldName;
  };

  static inline const std::string kNoPrefix;

  // A string that lives as long as the builder, at a fixed address.
  const std::string* keep(std::string text) { return &kept_.emplace_back(std::move(text)); }

  // An object's path, kept once for its transform and all its components (an object's
  // own path is kept as soon as it is known).
  const std::string* keepPath(const std::string& path) {
    // Looking at the last kept string is enough to share a path, since an object's transform and
    // components are queued before its children are built and keep paths of their own. A miss
    // merely stores another copy.
    if (!kept_.empty() && (&kept_.back() == &path || kept_.back() == path)) return &kept_.back();
    return keep(path);
  }

  // "PATH (TYPE)" for a component's fields, the path alone for a transform's.
  static std::string componentWhere(const std::string& path, const std::string* typeName) {
    if (typeName == nullptr) return path;
    return std::string(path).append(" (").append(*typeName).append(")");
  }

  // Leaves out empty parts: "Shop/Door", "layer" and a reason become "FILE: Shop/Door: layer:
  // REASON", while a wrong top-level list has no path. Since it does not return, code after a
  // fail() call may rely on the condition that was tested.
  [[noreturn]] static void fail(const Scope& scope, const std::string& path, const std::string& field,
                                const std::string& reason) {
    std::string line = *scope.file;
    if (!path.empty()) line += ": " + path;
    if (!field.empty()) line += ": " + field;
    line += ": " + reason;
    throw BuildFailure(line);
  }

  void buildAny(const json& spec, const Scope& scope, Transform* parent, const std::string& parentPath,
                const ListPlace& label, int depth) {
    if (spec.is_object() && spec.contains("prefab")) {
      buildInstance(spec, scope, parent, parentPath, label, depth);
    } else {
      buildObject(spec, scope, parent, parentPath, label, depth);
    }
  }

  // The keys an object spec may have, found in one walk over it; `unknown` is the first
  // other key (in the document's order).
  struct ObjectKeys {
    const json* id = nullptr;
    const json* name = nullptr;
    const json* tag = nullptr;
    const json* layer = nullptr;
    const json* active = nullptr;
    const json* transform = nullptr;
    const json* rect = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;
    const std::string* unknown = nullptr;
  };

  // Takes a JSON object; the callers have checked that. "prefab" and "overrides" land in `unknown`
  // as well, which buildObject refuses and applyObjectKeys ignores, so an instance's spec can go
  // through here too.
  static ObjectKeys keysOf(const json& spec) {
    ObjectKeys keys;
    for (auto it = spec.begin(); it != spec.end(); ++it) {
      const std::string_view k = it.key();
      const json* v = &it.value();
      if (k == "id") {
        keys.id = v;
      } else if (k == "name") {
        keys.name = v;
      } else if (k == "tag") {
        keys.tag = v;
      } else if (k == "layer") {
        keys.layer = v;
      } else if (k == "active") {
        keys.active = v;
      } else if (k == "transform") {
        keys.transform = v;
      } else if (k == "rect") {
        keys.rect = v;
      } else if (k == "components") {
        keys.components = v;
      } else if (k == "children") {
        keys.children = v;
      } else if (keys.unknown == nullptr) {
        keys.unknown = &it.key();
      }
    }
    return keys;
  }

  // The id in the document (which outlives the build).
  const std::string& readId(const json& spec, const Scope& scope, const std::string& path) {
    const auto found = spec.find("id");
    return readId(found != spec.end() ? &*found : nullptr, scope, path);
  }

  const std::string& readId(const json* it, const Scope& scope, const std::string& path) {
    if (it == nullptr) fail(scope, path, "id", "missing");
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      fail(scope, path, "id", "expected a non-empty string, got " + describeJsonKind(*it));
    }
    const std::string& id = it->get_ref<const std::string&>();
    // These characters have a meaning in references: '/' steps into an instance, and "@id:Type"
    // uses the other two. Letting '/' in would also make findId split the id in the wrong place.
    if (id.find_first_of("/:@") != std::string::npos)
      fail(scope, path, "id", "\"" + id + "\" may not contain '/', ':' or '@'");
    return id;
  }

  // The object with full id `prefix` + `id`, or nullptr. An id that reaches into an
  // instance ("instanceId/innerId") is split at its last '/', as the ids were indexed.
  GameObject* findId(const std::string& prefix, std::string_view id) const {
    // With an empty prefix, "shop/door" looks up {"shop/", "door"} and "shop/inner/door" looks up
    // {"shop/inner/", "door"}, the prefix buildInstance made for the nested instance. The caller's
    // prefix stays in front, so a search from inside an instance cannot reach outward.
    const std::size_t slash = id.rfind('/');
    if (slash == std::string_view::npos) {
      const auto it = ids_.find(IdKey{prefix, id});
      return it != ids_.end() ? it->second : nullptr;
    }
    const std::string outer = prefix + std::string(id.substr(0, slash + 1));
    const auto it = ids_.find(IdKey{outer, id.substr(slash + 1)});
    return it != ids_.end() ? it->second : nullptr;
  }

  void indexId(const Scope& scope, const std::string& id, GameObject* object, const std::string& path) {
    // The key holds views, not copies: the prefix must be a kept string and `id` the one in the
    // document. The same inner id in two instances is fine, as their prefixes differ.
    if (!ids_.emplace(IdKey{*scope.prefix, id}, object).second) fail(scope, path, "id", "duplicate id \"" + id + "\"");
  }

  // The path of a name-less object in messages: its place in the list.
  static std::string pathFor(const json& spec, const std::string& parentPath, const ListPlace& label) {
    const auto name = spec.find("name");
    if (name != spec.end() && name->is_string()) return joinPath(parentPath, name->get<std::string>());
    return joinPath(parentPath, label);
  }

  GameObject* buildObject(const json& spec, const Scope& scope, Transform* parent, const std::string& parentPath,
                          const ListPlace& label, int depth) {
    if (!spec.is_object()) fail(scope, joinPath(parentPath, label), "", "expected an object, got " + describeJsonKind(spec));
    // Roots start at depth 0, so depth 64 still builds and 65 fails. An instance uses two levels,
    // one for itself and one for the prefab's root.
    if (depth > kMaxNesting) fail(scope, joinPath(parentPath, label), "children", "objects are nested too deeply");
    const ObjectKeys keys = keysOf(spec);
    const std::string path = keys.name != nullptr && keys.name->is_string()
                                 ? joinPath(parentPath, keys.name->get_ref<const std::string&>())
                                 : joinPath(parentPath, label);
    if (const std::string* k = keys.unknown) {
      fail(scope, path, *k, *k == "overrides" ? "only a prefab instance has overrides" : "unknown key");
    }
    const std::string& id = readId(keys.id, scope, path);
    const json* nameIt = keys.name;
    if (nameIt == nullptr) fail(scope, path, "name", "missing");
    if (!nameIt->is_string()) fail(scope, path, "name", "expected a string, got " + describeJsonKind(*nameIt));
    if (keys.transform != nullptr && keys.rect != nullptr) {
      fail(scope, path, "rect", "an object has either \"transform\" or \"rect\", not both");
    }

    std::unique_ptr<Transform> transform;
    // The kind of transform is settled before the object exists, because GameObject takes it in
    // its constructor. A later override can set rect fields but not turn a plain transform into a
    // rect.
    if (keys.rect != nullptr) transform = makeRectTransform(scope, path);
    auto owned = std::make_unique<GameObject>(nameIt->get<std::string>(), std::move(transform));
    GameObject* object = owned.get();
    // Handed to the builder before the steps below can throw, and before the children are built;
    // finishLayouts() and the destructor rely on parents standing first.
    objects_.push_back(std::move(owned));
    // Laid out once in finishLayouts(), not again at every field a parent gets.
    if (holdLayouts_) object->transform()->holdLayout();
    if (parent != nullptr) object->transform()->setParent(parent, false);
    indexId(scope, id, object, path);

    ObjectKeys rest = keys;
    rest.name = nullptr;  // checked above and already given to the object
    applyObjectKeys(object, rest, scope, path);
    if (const json* it = keys.components) addComponents(object, *it, scope, path);
    if (const json* it = keys.children) {
      if (!it->is_array()) fail(scope, path, "children", "expected a list, got " + describeJsonKind(*it));
      for (std::size_t i = 0; i < it->size(); ++i) {
        buildAny((*it)[i], scope, object->transform(), path, ListPlace{"children", i}, depth + 1);
      }
    }
    return object;
  }

  std::unique_ptr<Transform> makeRectTransform(const Scope& scope, const std::string& path) {
    const TypeInfo* info = rectInfo_;
    if (info == nullptr || !info->makeComponent) fail(scope, path, "rect", "RectTransform is not available");
    std::unique_ptr<Component> made = info->makeComponent();
    if (dynamic_cast<Transform*>(made.get()) == nullptr) {
      fail(scope, path, "rect", "the registered RectTransform is not a transform");
    }
    // The cast above proved the type, so the pointer can change owner; until release() a failure
    // still frees the component.
    return std::unique_ptr<Transform>(static_cast<Transform*>(made.release()));
  }

  // name, tag, layer, active, transform and rect: shared by objects, prefab instance
  // roots and overrides.
  void applyObjectKeys(GameObject* object, const json& spec, const Scope& scope, const std::string& path) {
    applyObjectKeys(object, keysOf(spec), scope, path);
  }

  // Name, tag, layer and active take effect at once; the transform is queued for bindAll(). Absent
  // keys leave the object as it is, which lets an instance or override change just what it names.
  void applyObjectKeys(GameObject* object, const ObjectKeys& keys, const Scope& scope, const std::string& path) {
    if (const json* it = keys.name) {
      if (!it->is_string()) fail(scope, path, "name", "expected a string, got " + describeJsonKind(*it));
      object->setName(it->get<std::string>());
    }
    if (const json* it = keys.tag) {
      if (!it->is_string()) fail(scope, path, "tag", "expected a string, got " + describeJsonKind(*it));
      object->setTag(it->get<std::string>());
    }
    if (const json* it = keys.layer) {
      // The kind is tested before get, and the range on the wide value: 4294967299 fails here,
      // while cut to a 32-bit int it would come out as 3. A float such as 3.0 is refused too.
      if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() >= kLayerCount) {
        fail(scope, path, "layer", "expected a layer from 0 to 31, got " + describeJsonKind(*it));
      }
      object->setLayer(it->get<int>());
    }
    if (const json* it = keys.active) {
      if (!it->is_boolean()) fail(scope, path, "active", "expected true or false, got " + describeJsonKind(*it));
      object->setActive(it->get<bool>());
    }
    if (const json* it = keys.transform) queueTransform(object, *it, "transform", scope, path);
    if (const json* it = keys.rect) queueTransform(object, *it, "rect", scope, path);
  }

  // Reads no value yet: it matches each key to a registered field and queues the pair. "rect"
  // needs an object that already has a RectTransform, which matters for overrides and instance
  // roots.
  void queueTransform(GameObject* object, const json& value, const std::string& key, const Scope& scope,
                      const std::string& path) {
    if (!value.is_object()) fail(scope, path, key, "expected an object, got " + describeJsonKind(value));
    const TypeInfo* info = transformInfo_;
    if (key == "rect") {
      info = rectInfo_;
      if (info == nullptr) fail(scope, path, key, "RectTransform is not available");
      if (!info->isInstance(object->transform())) fail(scope, path, key, "the object has a plain transform");
    }
    // The binding keeps a pointer, so it gets a literal; `key` is a temporary string that ends
    // with this call.
    const char* group = key == "rect" ? "rect" : "transform";
    const std::string* where = nullptr;
    for (auto it = value.begin(); it != value.end(); ++it) {
      const FieldInfo* field = TypeRegistry::findField(*info, it.key());
      // RectTransform takes the plain position, rotation and scale too.
      if (field == nullptr && info != transformInfo_) field = TypeRegistry::findField(*transformInfo_, it.key());
      if (field == nullptr) fail(scope, path, key + "." + it.key(), "unknown field");
      if (where == nullptr) where = keepPath(path);
      bindings_.push_back({object->transform(), field, &it.value(), scope.file, scope.prefix, where, nullptr, group,
                           &it.key()});
    }
  }

  void addComponents(GameObject* object, const json& list, const Scope& scope, const std::string& path) {
    if (!list.is_array()) fail(scope, path, "components", "expected a list, got " + describeJsonKind(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& spec = list[i];
      const auto label = [i] { return ListPlace{"components", i}.text(); };
      if (!spec.is_object()) fail(scope, path, label(), "expected an object, got " + describeJsonKind(spec));
      const auto typeIt = spec.find("type");
      if (typeIt == spec.end()) fail(scope, path, label(), "type: missing");
      if (!typeIt->is_string()) fail(scope, path, label(), "type: expected a string, got " + describeJsonKind(*typeIt));
      const std::string& typeName = typeIt->get_ref<const std::string&>();
      const TypeInfo* info = TypeRegistry::find(typeName);
      if (info == nullptr) fail(scope, path, label(), "unknown type \"" + typeName + "\"");
      if (info->isAsset) fail(scope, path, label(), typeName + " is an asset type, not a component");
      if (!info->makeComponent) fail(scope, path, label(), typeName + " cannot be added as a component");
      std::unique_ptr<Component> made = info->makeComponent();
      // An object gets its transform in buildObject; a second one from this list is refused,
      // whatever its type name.
      if (dynamic_cast<Transform*>(made.get()) != nullptr) {
        fail(scope, path, label(), typeName + " is set with \"transform\" or \"rect\", not as a component");
      }
      Component* component = object->addComponent(std::move(made));
      queueComponentFields(component, *info, spec, scope, path, typeName);
    }
  }

  // `typeName` lives in the document (the component's "type" or the override's key).
  void queueComponentFields(Component* component, const TypeInfo& info, const json& spec, const Scope& scope,
                            const std::string& path, const std::string& typeName) {
    const std::string* kept = nullptr;
    const auto where = [&] { return componentWhere(path, &typeName); };
    for (auto it = spec.begin(); it != spec.end(); ++it) {
      if (it.key() == "type") continue;
      // Applied at once and ahead of the field lookup, so a registered field called "enabled"
      // would not be reached.
      if (it.key() == "enabled") {
        auto* behaviour = dynamic_cast<Behaviour*>(component);
        if (behaviour == nullptr) fail(scope, where(), "enabled", info.name + " has no enabled flag");
        if (!it->is_boolean()) fail(scope, where(), "enabled", "expected true or false, got " + describeJsonKind(*it));
        behaviour->setEnabled(it->get<bool>());
        continue;
      }
      const FieldInfo* field = TypeRegistry::findField(info, it.key());
      if (field == nullptr) fail(scope, where(), it.key(), "unknown field");
      if (kept == nullptr) kept = keepPath(path);
      bindings_.push_back({component, field, &it.value(), scope.file, scope.prefix, kept, &typeName, nullptr, &it.key()});
    }
  }

  std::shared_ptr<PrefabAsset> loadPrefab(const json& value, const Scope& scope, const std::string& path) {
    if (!value.is_string()) fail(scope, path, "prefab", "expected a prefab path, got " + describeJsonKind(value));
    const std::string prefabPath = value.get<std::string>();
    if (AssetDatabase::resolve(prefabPath, {".json"}).empty()) {
      fail(scope, path, "prefab", "unknown prefab \"" + prefabPath + "\"");
    }
    // The stack holds the prefabs being built around this one: with A containing B, B naming A
    // finds A here, which stops an endless build. Two instances side by side are fine, since the
    // first is popped before the second is loaded.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), prefabPath) != prefabStack_.end()) {
      fail(scope, path, "prefab", "prefab \"" + prefabPath + "\" contains itself");
    }
    std::string error;
    std::shared_ptr<PrefabAsset> prefab = AssetDatabase::load<PrefabAsset>(prefabPath, error);
    if (!prefab) {
      fail(scope, path, "prefab", error.empty() ? "\"" + prefabPath + "\" is not a prefab" : error);
    }
    return prefab;
  }

  // Builds the prefab's root in a scope of its own, then lays the instance's keys over it, then
  // the overrides. This order lets the outer values win, both those set at once and those queued.
  void buildInstance(const json& spec, const Scope& scope, Transform* parent, const std::string& parentPath,
                     const ListPlace& label, int depth) {
    const std::string labelPath = pathFor(spec, parentPath, label);
    if (depth > kMaxNesting) fail(scope, labelPath, "prefab", "objects are nested too deeply");
    for (auto it = spec.begin(); it != spec.end(); ++it) {
      if (!oneOf(it.key(), {"id", "prefab", "name", "tag", "layer", "active", "transform", "rect", "overrides"})) {
        fail(scope, labelPath, it.key(), "a prefab instance may not set this");
      }
    }
    const std::string& id = readId(spec, scope, labelPath);
    if (spec.contains("transform") && spec.contains("rect")) {
      fail(scope, labelPath, "rect", "an object has either \"transform\" or \"rect\", not both");
    }
    std::shared_ptr<PrefabAsset> prefab = loadPrefab(spec.at("prefab"), scope, labelPath);
    prefabs_.push_back(prefab);

    // In a scene, instance "shop" gets prefix "shop/"; an instance "inner" within that prefab gets
    // "shop/inner/".
    const Scope inner{&prefab->fileName(), keep(*scope.prefix + id + "/")};
    prefabStack_.push_back(spec.at("prefab").get<std::string>());
    // The parent path is empty, so errors inside the prefab name a path within its own file.
    // `parent` is passed on, so the root hangs directly under the instance's parent.
    GameObject* root = buildObject(prefab->root(), inner, parent, "", ListPlace{"objects", 0}, depth + 1);
    prefabStack_.pop_back();
    // The root now has two full ids: its own under the inner prefix and the instance's id in the
    // outer scope, so "@shop" means the prefab's root.
    indexId(scope, id, root, labelPath);

    // Uses the outer scope: references written on the instance look up ids of the file that holds
    // it, and errors name that file.
    applyObjectKeys(root, spec, scope, labelPath);
    const std::string path = joinPath(parentPath, root->name());
    const auto overrides = spec.find("overrides");
    if (overrides == spec.end()) return;
    if (!overrides->is_object())
      fail(scope, path, "overrides", "expected an object, got " + describeJsonKind(*overrides));
    for (auto it = overrides->begin(); it != overrides->end(); ++it) {
      // Keys are inner ids as the prefab writes them; "door/handle" reaches into an instance
      // nested in it.
      GameObject* target = findId(*inner.prefix, it.key());
      if (target == nullptr) {
        fail(scope, path, "overrides",
             "prefab \"" + spec.at("prefab").get<std::string>() + "\" has no object with id \"" + it.key() + "\"");
      }
      applyOverride(target, it.value(), scope, path + relativePath(root, target));
    }
  }

  // "/Child/Grandchild" from `root` down to `object`, or "" for the root itself.
  static std::string relativePath(const GameObject* root, const GameObject* object) {
    std::string path;
    // Walks up from the object and puts each name in front: "Handle" gives "/Handle", then its
    // parent "Door" makes it "/Door/Handle", and the root itself adds nothing.
    for (const Transform* t = object->transform(); t != nullptr && t != root->transform(); t = t->parent()) {
      path.insert(0, t->gameObject()->name()).insert(0, "/");
    }
    return path;
  }

  // Changes an object that exists already, so "id" and "children" are refused and the id index
  // stays right.
  void applyOverride(GameObject* object, const json& spec, const Scope& scope, const std::string& path) {
    if (!spec.is_object()) fail(scope, path, "overrides", "expected an object, got " + describeJsonKind(spec));
    for (auto it = spec.begin(); it != spec.end(); ++it) {
      if (!oneOf(it.key(), {"name", "tag", "layer", "active", "transform", "rect", "components"})) {
        fail(scope, path, it.key(), "an override may not set this");
      }
    }
    if (spec.contains("transform") && spec.contains("rect")) {
      fail(scope, path, "rect", "an object has either \"transform\" or \"rect\", not both");
    }
    applyObjectKeys(object, spec, scope, path);
    const auto components = spec.find("components");
    if (components == spec.end()) return;
    if (!components->is_object()) {
      fail(scope, path, "components", "expected an object of types, got " + describeJsonKind(*components));
    }
    for (auto it = components->begin(); it != components->end(); ++it) {
      const TypeInfo* info = TypeRegistry::find(it.key());
      if (info == nullptr) fail(scope, path, "components", "unknown type \"" + it.key() + "\"");
      if (info->isAsset) fail(scope, path, "components", it.key() + " is an asset type, not a component");
      Component* component = nullptr;
      for (const auto& c : object->components()) {
        // The first match is taken, so with two components of one type this changes the earlier
        // one.
        if (info->isInstance(c.get())) {
          component = c.get();
          break;
        }
      }
      if (component == nullptr) fail(scope, path, "components", "no " + it.key() + " on this object");
      if (!it->is_object()) {
        fail(scope, path + " (" + it.key() + ")", "", "expected an object of fields, got " + describeJsonKind(*it));
      }
      if (it->contains("type"))
        fail(scope, path + " (" + it.key() + ")", "type", "an override may not change the type");
      queueComponentFields(component, *info, *it, scope, path, it.key());
    }
  }

  std::vector<std::unique_ptr<GameObject>> objects_;
  // The full id is the scope's prefix ("" or "instanceId/", kept by the builder) and the
  // document's id, kept as two parts instead of joined into a new string. An indexed id
  // holds no '/', so two full ids are equal exactly when both parts are.
  struct IdKey {
    std::string_view prefix;
    std::string_view id;
    bool operator==(const IdKey&) const = default;
  };
  struct IdHash {
    std::size_t operator()(const IdKey& k) const {
      const std::hash<std::string_view> hash;
      // Multiplying one part makes the order of the two count. Equal keys have equal parts and so
      // equal hashes, as the map needs.
      return hash(k.prefix) * 31 + hash(k.id);
    }
  };
  std::unordered_map<IdKey, GameObject*, IdHash> ids_;
  std::vector<Binding> bindings_;
  std::deque<std::string> fileNames_;                  // stable addresses for Scope::file
  std::vector<std::shared_ptr<PrefabAsset>> prefabs_;  // keep prefab JSON alive while bindings point into it
  std::vector<std::string> prefabStack_;
  const TypeInfo* transformInfo_ = nullptr;
  const TypeInfo* rectInfo_ = nullptr;  // registered before the build or not at all
  bool holdLayouts_ = holdLayoutsWhileBuilding;
  const std::string* currentFile_ = nullptr;
  const std::string* currentPrefix_ = &kNoPrefix;
  std::deque<std::string> kept_;  // prefixes, paths and field names the bindings point at
};

// Gives either objects or an error text. `fill` adds the sources; the order of the three calls
// after it is fixed, as fields need all objects and layouts need all fields. The builder dies when
// the try block is left, and on success take() has moved the objects out by then.
template <class Fill>
SceneBuild build(Fill fill) {
  SceneBuild result;
  try {
    Builder builder;
    fill(builder);
    builder.bindAll();
    builder.finishLayouts();
    result.objects = builder.take();
  } catch (const BuildFailure& e) {
    // The error line is complete already. This handler stands first because a BuildFailure is a
    // std::exception too and would otherwise get the general prefix below.
    result.objects.clear();
    result.error = e.what();
  } catch (const std::exception& e) {
    // A component constructor or a field reader failed in a way the loader does not
    // know; the build is dropped all the same.
    result.objects.clear();
    result.error = std::string("scene data could not be built: ") + e.what();
  }
  return result;
}

}  // namespace

// All sources go into one builder, so an object in one may refer to an object in another.
// `objects` must not be null, and the documents have to live until this returns.
SceneBuild buildSceneObjects(const std::vector<SceneSource>& sources) {
  return build([&sources](Builder& b) {
    for (const SceneSource& s : sources) b.addFile(s.fileName, *s.objects);
  });
}

SceneBuild buildPrefabObjects(const PrefabAsset& prefab) {
  return build([&prefab](Builder& b) { b.addPrefab(prefab); });
}
