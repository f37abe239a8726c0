#pragma once

// Scene files and prefab instances as detached object batches (see scene_builder.h
// for the build and the error format, docs/scene-format.md for the files).
//
// Lookups go through AssetDatabase's roots: a scene "NAME" is scenes/NAME.json; a
// scene "LevelN" (N a decimal number) without a file of its own is the template
// scenes/Level.json plus the track tracks/NN.json (N with at least two digits), whose
// objects are added after the template's and may refer to its ids.

#include <string>
#include <string_view>

#include "engine/core/scene_manager.h"

class GameObject;
class PrefabAsset;
class Transform;

// The scene `sceneName` built detached; `error` set (and no objects) when it cannot be.
SceneBuild loadSceneFile(std::string_view sceneName);

// A scene file's text built detached; `fileNameForMessages` heads every error line.
SceneBuild loadSceneFromText(std::string_view fileNameForMessages, std::string_view jsonText);

// Makes SceneManager build scenes from the scene files. Needs a current Engine.
void installSceneFiles();

// Builds `prefab` and makes it live under `parent` (a root in the active scene when
// null); awake()/onEnable() of its components have run when this returns. Returns the
// root, or nullptr when the prefab does not build: then `error` gets the error line,
// or the line is logged when `error` is null. Needs a current Engine.
GameObject* instantiatePrefab(const PrefabAsset& prefab, Transform* parent = nullptr, std::string* error = nullptr);
