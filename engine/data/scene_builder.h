#pragma once

// The two-pass builder behind scene files, level composition and prefab instances.
//
// Pass 1 creates every object, its transform and its components DETACHED (no engine
// moment runs), sets names, tags, layers and active flags, and indexes the ids; pass 2
// binds every field, so a reference may name an object defined later in the file.
// On the first error everything built so far is deleted and SceneBuild::error holds
// one line "FILE: OBJECT PATH: FIELD: reason" (parts that do not apply are left out;
// the object path is the names from the root joined by '/', plus " (Type)" for a field
// of a component). On success SceneBuild::objects holds every object of the build,
// parents before their children, ready for Engine::adopt.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/scene_manager.h"

class PrefabAsset;

// The "objects" list of one file. Several sources share one id space (a level's
// template and its track), and `objects` must outlive the build call.
struct SceneSource {
  std::string fileName;  // for messages
  const nlohmann::json* objects = nullptr;
};

SceneBuild buildSceneObjects(const std::vector<SceneSource>& sources);

// The objects of one prefab, its root first; ids are the prefab's own.
SceneBuild buildPrefabObjects(const PrefabAsset& prefab);

// Whether a build holds its rectangles' layout until every field is bound and then lays
// them out once (the same floats as laying out at every field; true unless a test
// compares the two).
extern bool holdLayoutsWhileBuilding;
