#pragma once

// One run of the game, shared by the window and headless drivers: the engine, the
// settings store, the start-up scene, and the switch to a scene named on the command
// line. A driver makes a session, calls frame() in its loop, and destroys it to end.

#include <memory>
#include <optional>
#include <string>

#include "app/run_options.h"
#include "engine/core/engine.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/store_lock.h"

class RenderSystem;
class ServicesHostStandIn;

class GameSession {
 public:
  // Opens the store (the given file, the user's store for a windowed run, or memory
  // for a headless run without --store; a file another game holds is refused with an
  // error), registers the game, and loads the start-up
  // scene. With a target scene, goes on to it after one frame, without the loading
  // screen's delay. `error` is set when the start failed (no asset folder found
  // included, and then nothing else is set up: engine() must not be used).
  // `render`, when given, draws every frame; the engine owns it from then on.
  GameSession(const RunOptions& options, std::string& error, std::unique_ptr<RenderSystem> render = nullptr);
  ~GameSession();
  // Ends the run before the session goes: the game quits, every object is destroyed
  // (what pays or saves on leaving does so now) and the store is saved. The store
  // stays installed and readable; engine() and render() must not be used after.
  void end();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  Engine& engine() { return *engine_; }
  // The renderer handed in, or nullptr.
  RenderSystem* render() { return render_; }
  SettingsStore& store() { return *store_; }

 private:
  std::unique_ptr<StoreLock> storeLock_;  // held for as long as store_ is open
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<ServicesHostStandIn> servicesHost_;  // the mini-game build's local host
  std::unique_ptr<Engine> engine_;
  RenderSystem* render_ = nullptr;
};

// Loading: the scene the game starts in.
inline constexpr const char* kStartScene = "Loading";
