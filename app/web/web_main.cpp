// The game in a web page. The page's query chooses the run as the command line does on
// the desktop (?level=5, ?scene=TestTrack, ?input=accelerate@0-20, ?platform=...).
// The browser calls one frame per animation frame; between
// frames the page's script can ask for the game's state (bikegame_state) and for where
// a named object is drawn (bikegame_object_point), which the browser tests use.
//
// The settings store lives in the browser's persistent storage: it is read back before
// the game starts and flushed after every commit of the store.

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>
#include <array>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/control_fingers.h"
#include "app/game_controllers.h"
#include "app/game_session.h"
#include "app/input_script.h"
#include "app/keyboard_controls.h"
#include "app/run_options.h"
#include "app/run_report.h"
#include "app/sdl_input.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/web/browser_storage.h"
#include "engine/render/render_system.h"

// web_page.js
extern "C" {
int bikegame_page_width();
int bikegame_page_height();
char* bikegame_page_arguments();
void bikegame_page_first_frame();
}

namespace {

constexpr const char* kStorageFolder = "/persist";
constexpr const char* kStoreFile = "/persist/settings.db";
constexpr const char* kAssetFolder = "/assets";
constexpr int kStatFrames = 120;  // frames the page's frame-time figures average over

struct WebGame {
  SDL_Window* window = nullptr;
  std::unique_ptr<GameSession> session;
  std::optional<InputScript> script;
  KeyboardControls keys;
  GameControllers controllers;
  WindowCanvasMap canvasMap;
  OutcomeWatcher outcome;
  Uint64 last = 0;
  double frequency = 1.0;
  double runTime = 0.0;
  int frames = 0;
  // The last kStatFrames frames: the time between them and the time the game spent in them.
  std::array<double, kStatFrames> deltas{};
  std::array<double, kStatFrames> work{};
  std::string stateText;
};

WebGame* game = nullptr;

void mapCanvas(WebGame& g) {
  SDL_GetWindowSize(g.window, &g.canvasMap.windowWidth, &g.canvasMap.windowHeight);
  g.canvasMap.canvas = g.session->render()->renderer().canvasRect();
  Input::setScreenSize({static_cast<float>(g.canvasMap.canvas.width), static_cast<float>(g.canvasMap.canvas.height)});
}

void frame() {
  WebGame& g = *game;
  mapCanvas(g);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      mapCanvas(g);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_HIDDEN) {
      // A hidden page may never come back: pausing saves the store.
      g.session->engine().setApplicationPaused(true);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SHOWN &&
               g.session->engine().applicationPaused()) {
      g.session->engine().setApplicationPaused(false);
    } else if (event.type != SDL_QUIT && !g.controllers.handleEvent(event)) {
      queueSdlInputEvent(event, g.canvasMap);
    }
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  const double dt = static_cast<double>(now - g.last) / g.frequency;
  g.last = now;
  if (g.script) g.script->apply(g.runTime);
  g.runTime += dt;
  g.session->engine().frame(dt);
  g.keys.apply();
  g.outcome.observe();
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / g.frequency;
  g.deltas[static_cast<std::size_t>(g.frames % kStatFrames)] = dt;
  g.work[static_cast<std::size_t>(g.frames % kStatFrames)] = spent;
  if (++g.frames == 1) bikegame_page_first_frame();
}

// The run the page's query asks for; the default run, with a warning, for a bad query.
RunOptions pageOptions() {
  char* text = bikegame_page_arguments();
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  std::vector<std::string> args;
  if (parsed.is_array()) {
    for (const nlohmann::json& arg : parsed) {
      if (arg.is_string()) args.push_back(arg.get<std::string>());
    }
  }
  std::string error;
  std::optional<RunOptions> options = parseRunOptions(args, error);
  std::optional<InputScript> script;
  if (options) script = InputScript::parse(options->input, error);
  if (!options || !script) {
    std::cerr << "bikegame: the page's query is not a run (" << error << "); starting as usual\n";
    return RunOptions{};
  }
  game->script = std::move(script);
  return *options;
}

void start() {
  WebGame& g = *game;
  SettingsStore::setCommitHook([](const std::filesystem::path&) { BrowserStorage::flush(); });
  RunOptions options = pageOptions();
  options.store = kStoreFile;
  options.assets = kAssetFolder;
  std::string error;
  g.session = std::make_unique<GameSession>(options, error, RenderSystem::createForWindow(g.window));
  if (!error.empty() || g.session->render() == nullptr) {
    std::cerr << "bikegame: " << (error.empty() ? "cannot draw into the page" : error) << "\n";
    g.session.reset();
    return;
  }
  g.frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  g.last = SDL_GetPerformanceCounter();
  emscripten_set_main_loop(frame, 0, 0);
}

// Mean of the filled part of a ring of figures, in milliseconds.
double meanMs(const std::array<double, kStatFrames>& ring, int frames) {
  const int n = std::min(frames, kStatFrames);
  if (n == 0) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += ring[static_cast<std::size_t>(i)];
  return sum * 1000.0 / n;
}

}  // namespace

extern "C" {

// The headless run's report (scene, outcome, coins, the store ...) and the page's frame
// figures, as JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* bikegame_state() {
  if (game == nullptr || !game->session) return "null";
  nlohmann::ordered_json report = buildRunReport(game->frames, game->runTime, game->outcome.outcome(), {});
  const double frameMs = meanMs(game->deltas, game->frames);
  report["frameIntervalMs"] = frameMs;
  report["fps"] = frameMs > 0.0 ? 1000.0 / frameMs : 0.0;
  report["frameWorkMs"] = meanMs(game->work, game->frames);
  game->stateText = report.dump();
  return game->stateText.c_str();
}

// Where the active object `name` is drawn, in the page's CSS pixels from the canvas's
// top-left corner, as JSON {"x":..,"y":..}; "null" when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* bikegame_object_point(const char* name) {
  if (game == nullptr || !game->session) return "null";
  const std::optional<Vec2> centre = screenCentreOfNamed(name);
  if (!centre) return "null";
  const Vec2 point = game->canvasMap.toWindow(*centre);
  game->stateText = nlohmann::json{{"x", point.x}, {"y", point.y}}.dump();
  return game->stateText.c_str();
}

}  // extern "C"

int main() {
  Log::setEchoToStderr(true);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "bikegame: cannot start SDL video: " << SDL_GetError() << "\n";
    return 1;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::cerr << "bikegame: game controllers are off: " << SDL_GetError() << "\n";
  // The browser lets sound play once the page has been touched, clicked or typed on; SDL
  // resumes its audio then.
  AudioSystem::useMixer();
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const int width = bikegame_page_width();
  const int height = bikegame_page_height();
  game = new WebGame();
  game->window = SDL_CreateWindow("bikegame", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (game->window == nullptr) {
    std::cerr << "bikegame: cannot open the page's canvas: " << SDL_GetError() << "\n";
    return 1;
  }
  BrowserStorage::mount(kStorageFolder, start);
  return 0;
}
