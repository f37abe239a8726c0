#pragma once

// Assets: shared records loaded from files under assets/ (tuning records, clips,
// prefabs). Scene data refers to them as "asset:path" (path without extension,
// relative to assets/, e.g. "asset:configs/BikeConfig1"). Each path loads once and is
// shared by every reference.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

class Asset : public Object {
 public:
  const std::string& assetPath() const { return assetPath_; }

 private:
  friend class AssetDatabase;
  std::string assetPath_;
};

template <class T>
using AssetRef = std::shared_ptr<T>;

class AssetDatabase {
 public:
  // Makes an asset of type `type` from the file at `file` (or reports why not).
  using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;

  // Loaders by asset C++ type; a record type registered through TypeRegistry::asset
  // gets a JSON loader automatically. Other kinds (clips) add their own here.
  static void addLoader(std::type_index type, std::initializer_list<std::string_view> extensions, Loader loader);

  // The asset at `path`, loaded on first use; nullptr and `error` set when it cannot be.
  // A path that is empty, absolute or has a ".." part is refused, so loads never leave
  // the roots. Failed loads are not cached. Every reference to one path shares the
  // record, whatever type asked first; callers check the type they got.
  static std::shared_ptr<Asset> load(std::type_index type, std::string_view path, std::string& error);
  template <class T>
  static std::shared_ptr<T> load(std::string_view path, std::string& error) {
    return std::dynamic_pointer_cast<T>(load(std::type_index(typeid(T)), path, error));
  }

  // Roots searched in order. The default is the "assets" folder beside the executable;
  // the game sets the asset folder it found.
  static void setRoots(std::vector<std::filesystem::path> roots);
  static const std::vector<std::filesystem::path>& roots();
  // The file for `path` with one of `extensions`, or empty.
  static std::filesystem::path resolve(std::string_view path, std::initializer_list<std::string_view> extensions);

  // `file` for messages: relative to the parent of the root holding it
  // ("assets/configs/BikeConfig1.json"), or as given when under no root.
  static std::string displayName(const std::filesystem::path& file);

  // Forgets every cached asset. The cache and the loaders are also emptied when an
  // Engine is made and after one is destroyed; the roots stay.
  static void clearCache();
};
