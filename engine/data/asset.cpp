/*
 * Loads assets by path and hands out one shared record per path. A request passes the path check,
 * the cache and the set of running loads before a loader is chosen and a file searched for under
 * the roots. A loader added for the type reads the file itself; otherwise the JSON record reader
 * fills an asset field by field. Record fields can name other assets, so loads nest through
 * RecordContext, and the set of running loads ends circular references. Failures come back as a
 * null pointer with a message.
 */
#include "engine/data/asset.h"

#include <optional>
#include <system_error>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/engine_reset_hook.h"
#include "engine/core/whole_file.h"
#include "engine/data/data_document.h"
#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "engine/platform/executable_location.h"

namespace fs = std::filesystem;

namespace {

struct LoaderEntry {
  std::vector<std::string> extensions;
  AssetDatabase::Loader load;
};

struct Database {
  std::vector<fs::path> roots{assetsBesideExecutable()};
  std::unordered_map<std::type_index, LoaderEntry> loaders;
  // Keyed by the path as it was asked for, without extension. The asset type is not part of the
  // key.
  std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
  // Paths whose load is under way: a record that refers back to one of them would
  // otherwise recurse without end.
  std::unordered_set<std::string> loading;
};

// Built on first use, so loaders can be added during static initialization whatever order the
// files are initialized in.
Database& db() {
  static Database d;
  return d;
}

// Loaded records and the loaders (registered with the types) belong to one Engine;
// the roots are the program's and stay.
const EngineResetHook resetAssets{[] {
  Database& d = db();
  d.cache.clear();
  d.loaders.clear();
  d.loading.clear();
}};

bool isSafeRelativePath(std::string_view path) {
  if (path.empty()) return false;
  const fs::path p(path);
  if (p.has_root_path()) return false;
  // Compares whole path parts: "a/../b" is refused, while "a..b" is an ordinary name.
  for (const fs::path& part : p) {
    if (part == "..") return false;
  }
  return true;
}

// The error_code overload makes a failed lookup count as "not a file" instead of throwing, so the
// search moves on.
bool isRegularFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

// Fields of an asset record may name other assets but never scene objects.
class RecordContext final : public LoadContext {
 public:
  explicit RecordContext(std::string fileName) : fileName_(std::move(fileName)) {}
  GameObject* object(std::string_view) override { throw LoadError("an asset record cannot refer to scene objects"); }
  Component* component(std::string_view, std::string_view, int) override {
    throw LoadError("an asset record cannot refer to scene objects");
  }
  std::shared_ptr<Asset> asset(std::type_index type, std::string_view path) override {
    std::string error;
    std::shared_ptr<Asset> a = AssetDatabase::load(type, path, error);
    // Thrown so that loadRecord() can add the outer file and field, giving "outer.json: field:
    // inner.json: reason".
    if (!a) throw LoadError(error);
    return a;
  }
  const std::string& fileName() const override { return fileName_; }

 private:
  std::string fileName_;
};

// Builds an asset from a JSON record. The "type" member is settled first, because it decides which
// object to make and which fields exist; nothing is handed out unless every field reads.
std::shared_ptr<Asset> loadRecord(const TypeInfo& wanted, const fs::path& file, std::string& error) {
  const std::string name = AssetDatabase::displayName(file);
  const std::optional<std::string> text = readWholeFile(file);
  if (!text) {
    error = name + ": cannot be read";
    return nullptr;
  }
  nlohmann::json doc;
  if (std::string e = parseDataJson(name, *text, doc); !e.empty()) {
    error = std::move(e);
    return nullptr;
  }
  if (!doc.is_object()) {
    error = name + ": expected an object, got " + describeJsonKind(doc);
    return nullptr;
  }
  const auto typeIt = doc.find("type");
  if (typeIt == doc.end()) {
    error = name + ": type: missing";
    return nullptr;
  }
  if (!typeIt->is_string()) {
    error = name + ": type: expected a string, got " + describeJsonKind(*typeIt);
    return nullptr;
  }
  const std::string typeName = typeIt->get<std::string>();
  const TypeInfo* info = TypeRegistry::find(typeName);
  if (info == nullptr) {
    error = name + ": type: unknown type \"" + typeName + "\"";
    return nullptr;
  }
  if (!info->isAsset || !info->makeAsset) {
    error = name + ": type: " + typeName + " is a component type, not an asset";
    return nullptr;
  }
  std::shared_ptr<Asset> asset = info->makeAsset();
  // isInstance takes an object, not a type, so the asset is made first and checked before any
  // field is written.
  if (!wanted.isInstance(asset.get())) {
    error = name + ": type: expected a " + wanted.name + ", got a " + typeName;
    return nullptr;
  }
  RecordContext context(name);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "type") continue;
    const FieldInfo* field = TypeRegistry::findField(*info, it.key());
    if (field == nullptr) {
      error = name + ": " + it.key() + ": unknown field";
      return nullptr;
    }
    try {
      // nlohmann::json keeps object members sorted by key, so fields are read in that order and
      // not in the file's. Fields the record leaves out keep what makeAsset() gave them.
      field->read(asset.get(), it.value(), context);
    } catch (const std::exception& e) {
      error = name + ": " + it.key() + ": " + e.what();
      return nullptr;
    }
  }
  return asset;
}

}  // namespace

// Adding a type again replaces its loader. The order of extensions is the order they are tried in,
// and they are copied into strings so the entry does not depend on the caller's views.
void AssetDatabase::addLoader(std::type_index type, std::initializer_list<std::string_view> extensions, Loader loader) {
  LoaderEntry entry;
  for (std::string_view e : extensions) entry.extensions.emplace_back(e);
  entry.load = std::move(loader);
  db().loaders[type] = std::move(entry);
}

std::shared_ptr<Asset> AssetDatabase::load(std::type_index type, std::string_view path, std::string& error) {
  Database& d = db();
  if (!isSafeRelativePath(path)) {
    error = "invalid asset path \"" + std::string(path) + "\"";
    return nullptr;
  }
  const std::string key(path);
  // A hit returns before the type is looked at and leaves `error` as it was.
  if (const auto it = d.cache.find(key); it != d.cache.end()) return it->second;
  // If A names B and B names A, the inner request for A finds its key here and fails, and the
  // error travels back through both loads.
  if (d.loading.count(key) > 0) {
    error = "asset \"" + key + "\" refers to itself";
    return nullptr;
  }

  // A loader added for the type wins over the JSON record reader. The pointer stays good if nested
  // loads lead to more insertions, since unordered_map does not move its elements.
  const LoaderEntry* custom = nullptr;
  if (const auto it = d.loaders.find(type); it != d.loaders.end()) custom = &it->second;
  const TypeInfo* record = TypeRegistry::find(type);
  if (custom == nullptr && (record == nullptr || !record->isAsset)) {
    error = "no loader for asset \"" + key + "\" of this type";
    return nullptr;
  }

  fs::path file;
  if (custom != nullptr) {
    // Roots are the outer loop, so an earlier root with any of the extensions beats a later root
    // with the first one. resolve() uses the same order but takes an initializer_list, which the
    // stored vector cannot supply.
    for (const fs::path& root : d.roots) {
      for (const std::string& ext : custom->extensions) {
        // The extension is appended, not swapped in, so a dot in the name survives: "v1.2" becomes
        // "v1.2.json".
        fs::path candidate = root / (key + ext);
        if (isRegularFile(candidate)) {
          file = std::move(candidate);
          break;
        }
      }
      if (!file.empty()) break;
    }
  } else {
    file = resolve(key, {".json"});
  }
  if (file.empty()) {
    error = "no asset file for \"" + key + "\"";
    return nullptr;
  }

  d.loading.insert(key);
  std::shared_ptr<Asset> asset;
  try {
    asset = custom != nullptr ? custom->load(file, error) : loadRecord(*record, file, error);
  } catch (const std::exception& e) {
    // A thrown std::exception becomes an ordinary failure here so that the key is still erased
    // below. A key left behind would make later loads of this path fail as referring to
    // themselves.
    asset = nullptr;
    error = displayName(file) + ": " + e.what();
  }
  d.loading.erase(key);
  if (!asset) {
    if (error.empty()) error = displayName(file) + ": could not be loaded";
    return nullptr;
  }
  // Only a successful load gets this far, so a failed path is tried afresh next time.
  asset->assetPath_ = key;
  d.cache.emplace(key, asset);
  return asset;
}

// Cached assets stay, so a path loaded earlier keeps its old record until clearCache().
void AssetDatabase::setRoots(std::vector<fs::path> roots) { db().roots = std::move(roots); }

const std::vector<fs::path>& AssetDatabase::roots() { return db().roots; }

fs::path AssetDatabase::resolve(std::string_view path, std::initializer_list<std::string_view> extensions) {
  if (!isSafeRelativePath(path)) return {};
  for (const fs::path& root : db().roots) {
    for (std::string_view ext : extensions) {
      fs::path candidate = root / (std::string(path) + std::string(ext));
      if (isRegularFile(candidate)) return candidate;
    }
  }
  return {};
}

std::string AssetDatabase::displayName(const fs::path& file) {
  for (const fs::path& root : db().roots) {
    const fs::path normalRoot = root.lexically_normal();
    const fs::path relative = file.lexically_normal().lexically_relative(normalRoot);
    // An empty result or a leading ".." means the file is not under this root.
    if (relative.empty() || *relative.begin() == "..") continue;
    // A root written with a trailing slash has no filename, so its name comes from the parent
    // path: "/game/assets/" still yields "assets".
    const fs::path rootName = normalRoot.has_filename() ? normalRoot.filename() : normalRoot.parent_path().filename();
    return (rootName / relative).generic_string();
  }
  return file.generic_string();
}

// Assets still held elsewhere live on through their shared_ptr; the next load of the path makes a
// separate record.
void AssetDatabase::clearCache() { db().cache.clear(); }
