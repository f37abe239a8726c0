/*
 * Static calls reach the current Engine's SceneManager and either record a request or switch at
 * once. Requests wait in pending_ or asyncLoads_ until applyPending(), which hands at most one per
 * call to switchTo(). There the scene is built first, and only a build without an error replaces
 * the old one.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/contract.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {
// Needs a current Engine, so callers pass ENGINE_EXPECT_ENGINE() first.
SceneManager& self() { return Engine::current().scenes(); }
}  // namespace

void SceneManager::registerScene(std::string name, SceneBuilder builder) {
  if (!ENGINE_EXPECT_ENGINE()) return;
  self().builders_[std::move(name)] = std::move(builder);
}

void SceneManager::setSceneSource(SceneBuilder source) {
  if (!ENGINE_EXPECT_ENGINE()) return;
  self().source_ = std::move(source);
}

bool SceneManager::canLoad(std::string_view name) {
  if (!ENGINE_EXPECT_ENGINE()) return false;
  SceneManager& m = self();
  // Once a source is set every name passes, even one the source then fails to build.
  return m.builders_.count(std::string(name)) > 0 || static_cast<bool>(m.source_);
}

void SceneManager::loadScene(std::string_view name) {
  if (!ENGINE_EXPECT_ENGINE()) return;
  SceneManager& m = self();
  m.pendingName_ = std::string(name);
  m.pending_ = true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoadOperation>(std::string(name));
  if (!ENGINE_EXPECT_ENGINE()) {
    op->failed_ = true;
    op->markDone();
    return op;
  }
  // Requested in frame 7, it shows 0.1, then 0.5 after that frame's applyPending(), and is due in
  // frame 8.
  op->requestFrame_ = Time::frameCount();
  op->setProgress(0.1f);
  self().asyncLoads_.push_back(op);
  return op;
}

bool SceneManager::loadSceneNow(std::string_view name) {
  if (!ENGINE_EXPECT_ENGINE()) return false;
  return self().switchTo(std::string(name));
}

const std::string& SceneManager::activeSceneName() {
  static const std::string none;
  if (!ENGINE_EXPECT_ENGINE()) return none;
  return self().activeName_;
}

int SceneManager::loadCount() {
  if (!ENGINE_EXPECT_ENGINE()) return 0;
  return self().loadCount_;
}

SceneBuild SceneManager::build(const std::string& name) {
  if (auto it = builders_.find(name); it != builders_.end()) return it->second(name);
  if (source_) return source_(name);
  SceneBuild none;
  none.error = "no scene named \"" + name + "\"";
  return none;
}

bool SceneManager::switchTo(const std::string& name) {
  SceneBuild built;
  try {
    built = build(name);
  } catch (const std::exception& e) {
    built.objects.clear();
    built.error = e.what();
  }
  if (!built.error.empty()) {
    Log::error("scene \"" + name + "\" could not be loaded: " + built.error);
    return false;
  }
  Engine& engine = Engine::current();
  engine.destroyScene();
  engine.restartFixedStepClock();
  engine.setActiveScene(engine.activeScene() + 1);
  // Set before adopt(), so awake() and onEnable() of the new objects already read the new name and
  // count.
  activeName_ = name;
  ++loadCount_;
  engine.adopt(built.objects);
  return true;
}

void SceneManager::applyPending() {
  // An async request made in an earlier frame switches now, unless a direct load
  // was asked for in this frame: that one wins.
  std::shared_ptr<SceneLoadOperation> async;
  for (auto& op : asyncLoads_) {
    if (op->requestFrame_ < Time::frameCount()) {
      async = op;
      break;
    }
    op->setProgress(0.5f);
  }
  if (pending_) {
    // Flag and name are taken out before the switch: an awake() in the new scene may call
    // loadScene(), and that request must stay for the next call.
    pending_ = false;
    const std::string name = pendingName_;
    switchTo(name);
    return;
  }
  if (async) {
    // Leaves the list first, as the switch may queue more loads; failed_ is set before markDone(),
    // so a finished operation already holds its result.
    std::erase(asyncLoads_, async);
    async->failed_ = !switchTo(async->sceneName());
    async->markDone();
  }
}
