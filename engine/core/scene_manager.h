#pragma once

// Scenes loaded by name.
//
// A scene comes from a builder: a function that builds the scene's objects detached
// and hands them back, or reports why it could not. Builders registered by name win;
// other names go to the scene source (the scene files). A load replaces the active
// scene at the end of the frame (step 9 of Engine::frame): every object not marked to
// survive is destroyed (onDisable, onDestroy), the fixed-step remainder goes back to
// zero, then the new objects are adopted (awake, onEnable); their start() comes in the
// next frame. A scene that fails to build
// leaves the current scene as it was and logs the error.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/routine.h"

class GameObject;

struct SceneBuild {
  std::vector<std::unique_ptr<GameObject>> objects;
  std::string error;  // empty on success
};

using SceneBuilder = std::function<SceneBuild(std::string_view sceneName)>;

// A load that completes on a later frame.
class SceneLoadOperation : public AsyncOperation {
 public:
  explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
  const std::string& sceneName() const { return sceneName_; }
  bool failed() const { return failed_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  bool failed_ = false;
  std::uint64_t requestFrame_ = 0;
};

class SceneManager {
 public:
  // Engine-wide access through the current Engine.
  static void registerScene(std::string name, SceneBuilder builder);
  static void setSceneSource(SceneBuilder source);
  static bool canLoad(std::string_view name);

  // Replaces the active scene at the end of this frame. A second call in the same
  // frame replaces the first.
  static void loadScene(std::string_view name);
  // Progress rises while the request waits; the switch happens at the end of the next
  // frame, after which the operation is done.
  static std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name);
  // Builds and switches at once (start-up and tests; not from inside a frame pass).
  static bool loadSceneNow(std::string_view name);

  static const std::string& activeSceneName();
  // Incremented by every completed load.
  static int loadCount();

 private:
  friend class Engine;

  void applyPending();
  bool switchTo(const std::string& name);
  SceneBuild build(const std::string& name);

  std::unordered_map<std::string, SceneBuilder> builders_;
  SceneBuilder source_;
  std::string activeName_;
  std::string pendingName_;
  bool pending_ = false;
  std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
  int loadCount_ = 0;
};
