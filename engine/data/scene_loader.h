#pragma once

// Scene files and prefab instances as detached object batches (see scene_builder.h
// for the build and the error format, docs/scene-format.md for the files).
//
// Lookups go through AssetDatabase's roots: a scene "NAME" is scenes/NAME.json. A
// scene without a file of its own may be composed of several files by the game's
// SceneComposer (a level as a template plus a track, say): their objects are built
// in order, and later files may refer to the ids of earlier ones.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_manager.h"

class GameObject;
class PrefabAsset;
class Transform;

// For a scene name without a file of its own: the asset names (without ".json") of
// the files that make it, in order; nothing when the name is not one it composes.
using SceneComposer = std::function<std::optional<std::vector<std::string>>(std::string_view sceneName)>;

// The scene `sceneName` built detached; `error` set (and no objects) when it cannot be.
SceneBuild loadSceneFile(std::string_view sceneName, const SceneComposer& composer = {});

// A scene file's text built detached; `fileNameForMessages` heads every error line.
SceneBuild loadSceneFromText(std::string_view fileNameForMessages, std::string_view jsonText);

// Makes SceneManager build scenes from the scene files, composing with `composer`
// those without a file. Needs a current Engine.
void installSceneFiles(SceneComposer composer = {});

// Builds `prefab` and makes it live under `parent` (a root in the active scene when
// null); awake()/onEnable() of its components have run when this returns. Returns the
// root, or nullptr when the prefab does not build: then `error` gets the error line,
// or the line is logged when `error` is null. Needs a current Engine.
GameObject* instantiatePrefab(const PrefabAsset& prefab, Transform* parent = nullptr, std::string* error = nullptr);
