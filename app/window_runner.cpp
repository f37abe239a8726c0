#include "app/window_runner.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "app/desktop_identity.h"
#include "app/game_controllers.h"
#include "app/game_session.h"
#include "app/input_script.h"
#include "app/keyboard_controls.h"
#include "app/sdl_input.h"
#include "app/window_run_log.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/lazy_library.h"
#include "engine/render/render_system.h"

namespace {
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr int kFallbackRefreshHz = 60;

// SDL's video drivers that open no visible window.
bool drawsNowhere(const char* driver) {
  return driver != nullptr &&
         (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "evdev") == 0);
}

// Seconds per refresh of the display the window is on.
double refreshSeconds(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int index = SDL_GetWindowDisplayIndex(window);
  const int hz = index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0
                     ? mode.refresh_rate
                     : kFallbackRefreshHz;
  return 1.0 / hz;
}

// Whether the player has the window after a window event: not once it lost the input
// focus, was minimised or hidden; again once it has the focus or is shown. Nothing for
// other events.
std::optional<bool> playerHasWindow(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: return false;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_SHOWN: return true;
    default: return std::nullopt;
  }
}

// The window's own events: its size, and the player leaving it or coming back.
template <class MapCanvas>
void handleWindowEvent(const SDL_WindowEvent& window, Engine& engine, bool followFocus, WindowCanvasMap& canvasMap,
                       const MapCanvas& mapCanvas) {
  if (const std::optional<bool> has = playerHasWindow(window.event); has && followFocus)
    engine.setApplicationFocused(*has);
  switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: canvasMap = mapCanvas(); break;
    case SDL_WINDOWEVENT_MINIMIZED: engine.setApplicationPaused(true); break;
    case SDL_WINDOWEVENT_RESTORED:
      if (engine.applicationPaused()) engine.setApplicationPaused(false);
      break;
    default: break;
  }
}

// SDL's video and events (audio is opened by the mixer, optionally); false with SDL's
// error set when they cannot start.
//
// SDL opens the X input method in the environment's locale, and for a UTF-8 locale
// libX11 first reads that locale's whole compose table, thousands of lines, before the
// window can open. The game reads no typed text (it takes keys, not SDL text input),
// so its input method has no use for compose sequences: the video starts with "C"
// named as the locale, and the environment is as it was again afterwards. Keys, key
// names and the game's own locale are not affected.
bool startSdlVideo() {
  const char* const given = std::getenv("LC_ALL");
  const std::optional<std::string> localeAll = given != nullptr ? std::optional<std::string>(given) : std::nullopt;
  setenv("LC_ALL", "C", 1);
  const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (localeAll)
    setenv("LC_ALL", localeAll->c_str(), 1);
  else
    unsetenv("LC_ALL");
  return started;
}

// What the first frame does not need waits until it is on the screen: controllers
// (finding them asks the system for its devices), the window icon (a PNG read) and
// the sound device (its library and a device search, on a thread of its own, which
// starts after the controllers: SDL's subsystems start one at a time). Controllers
// plugged in already are announced by SDL as added once it starts.
void startAfterFirstFrame(SDL_Window* window) {
  // Without controller support the game still plays with keys, mouse and touches.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::cerr << "bikegame: game controllers are off: " << SDL_GetError() << "\n";
  AudioSystem::openMixerDevice();
  setWindowIcon(window);  // found among the assets the session found
}

// F11: desktop fullscreen (the desktop's own mode, no mode switch) and back.
void toggleFullscreen(SDL_Window* window) {
  const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    std::cerr << "bikegame: cannot switch fullscreen: " << SDL_GetError() << "\n";
}
}  // namespace

int runWindowed(const RunOptions& options, const WindowFrameHook& beforeFrame) {
  std::string error;
  auto script = InputScript::parse(options.input, error);
  if (!script) {
    std::cerr << "bikegame: " << error << "\n";
    return 2;
  }
  if (!lazyLibraryLoads(LazyLibrary::Sdl)) {
    std::cerr << "bikegame: cannot load SDL2\n";
    return 1;
  }
  useUtf8Locale();
  const WindowRunLog log(options);
  if (!startSdlVideo()) {
    std::cerr << "bikegame: cannot start SDL video: " << SDL_GetError() << "\n";
    return 1;
  }
  // With no display to reach, SDL falls back to a driver that shows nothing: the game
  // would run on unseen, and for ever without a frame limit. Only asked for by name.
  if (drawsNowhere(SDL_GetCurrentVideoDriver()) && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    std::cerr << "bikegame: no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?); "
                 "use --headless to run without one\n";
    SDL_Quit();
    return 1;
  }
  // Finding a sound device can take a tenth of a second: it starts once the first
  // frame is shown, and sound starts once it is open. What plays before is kept.
  AudioSystem::useMixerInBackground();
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_Window* window = SDL_CreateWindow(kGameTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                        kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    std::cerr << "bikegame: cannot open a window: " << SDL_GetError() << "\n";
    AudioSystem::useSilent();
    SDL_Quit();
    return 1;
  }
  std::unique_ptr<RenderSystem> render = RenderSystem::createForWindow(window);
  if (!render) {
    std::cerr << "bikegame: cannot draw into the window\n";
    AudioSystem::useSilent();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }

  int exitCode = 0;
  {
    GameSession session(options, error, std::move(render));
    if (!error.empty()) {
      std::cerr << "bikegame: " << error << "\n";
      exitCode = 1;
    }
    const int frameLimit = options.frames    ? *options.frames
                           : options.seconds ? static_cast<int>(*options.seconds * options.fps)
                                             : -1;
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    double runTime = 0.0;
    KeyboardControls keys;
    GameControllers controllers;
    // A renderer without vsync presents at once: wait out the rest of the refresh here.
    const bool paceFrames = !session.render()->renderer().pacesFrames();
    const auto framePeriod = static_cast<Uint64>(refreshSeconds(window) * frequency);
    Uint64 frameStart = last;
    std::string titleScene;
    auto mapCanvas = [&] {
      WindowCanvasMap map;
      SDL_GetWindowSize(window, &map.windowWidth, &map.windowHeight);
      map.canvas = session.render()->renderer().canvasRect();
      Input::setScreenSize({static_cast<float>(map.canvas.width), static_cast<float>(map.canvas.height)});
      return map;
    };
    for (int frame = 0; exitCode == 0 && (frameLimit < 0 || frame < frameLimit); ++frame) {
      // The game sees the 16:9 canvas; pointers are mapped into it from the window.
      WindowCanvasMap canvasMap = mapCanvas();
      if (beforeFrame && !beforeFrame()) break;
      SDL_Event event;
      bool quit = false;
      while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
          quit = true;
        else if (event.type == SDL_WINDOWEVENT)
          handleWindowEvent(event.window, session.engine(), options.followWindowFocus, canvasMap, mapCanvas);
        else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
          if (event.key.repeat == 0) toggleFullscreen(window);
        } else if (!controllers.handleEvent(event)) {
          queueSdlInputEvent(event, canvasMap);
        }
      }
      if (quit) break;
      const Uint64 now = SDL_GetPerformanceCounter();
      const double dt = static_cast<double>(now - last) / frequency;
      last = now;
      script->apply(runTime);
      runTime += dt;
      session.engine().frame(dt);
      if (frame == 0) startAfterFirstFrame(window);
      keys.apply();
      if (session.engine().quitRequested()) break;
      if (titleScene != SceneManager::activeSceneName()) {
        titleScene = SceneManager::activeSceneName();
        SDL_SetWindowTitle(window, windowTitleFor(titleScene).c_str());
      }
      if (paceFrames) {
        const Uint64 spent = SDL_GetPerformanceCounter() - frameStart;
        if (spent < framePeriod)
          SDL_Delay(static_cast<Uint32>((framePeriod - spent) * 1000 / static_cast<Uint64>(frequency)));
        frameStart = SDL_GetPerformanceCounter();
      }
    }
    if (exitCode == 0 && options.screenshot && !session.render()->savePng(options.screenshot->string())) {
      std::cerr << "bikegame: cannot write the screenshot " << options.screenshot->string() << "\n";
      exitCode = 1;
    }
  }
  AudioSystem::useSilent();
  SDL_DestroyWindow(window);
  SDL_Quit();
  return exitCode;
}
