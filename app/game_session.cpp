#include "app/game_session.h"

#include "app/asset_folder.h"
#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/data/scene_loader.h"
#include "engine/render/render_system.h"
#include "game/level/level_scenes.h"
#include "game/replay/ride_recorder.h"
#include "game/state/global_values_manager.h"
#include "platforms/platform_stand_ins.h"
#include "platforms/services_host/services_host_stand_in.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

#include <cmath>
#include <cstdlib>

GameSession::GameSession(const RunOptions& options, std::string& error, std::unique_ptr<RenderSystem> render) {
  const std::optional<std::filesystem::path> assets = findAssetFolder(options.assets, error);
  if (!assets) return;
  useAssetFolder(*assets);

  // First, so that a damaged store found while opening is reported in the engine log.
  SettingsStore::setErrorHook([](std::string_view line) { Log::notice(line, LogLevel::Error); });
  std::filesystem::path storeFile;
  if (options.store) {
    storeFile = *options.store;
  } else if (!options.headless) {
    storeFile = SettingsStore::defaultPath(kAppFolder);
  }
  if (storeFile.empty()) {
    store_ = std::make_unique<SettingsStore>();
  } else {
    // A second game on the same file would overwrite the first one's saves with its
    // own older copy: only one game uses a store at a time.
    storeLock_ = std::make_unique<StoreLock>(storeFile);
    if (storeLock_->state() == StoreLock::State::InUse) {
      error = "the store " + storeFile.string() + " is in use by another game; close that game first";
      return;
    }
    if (storeLock_->state() == StoreLock::State::Unavailable)
      Log::warning("cannot lock the store " + storeFile.string() + " (" + storeLock_->reason() +
                   "): another game on it would not be noticed");
    store_ = std::make_unique<SettingsStore>(storeFile);
  }
  SettingsStore::install(store_.get());

  if (options.platform == RuntimePlatform::WeChatMiniGame && std::getenv("BIKEGAME_SERVICES_URL") == nullptr) {
    // No services host of our own was named: serve the protocol on loopback.
    servicesHost_ = std::make_unique<ServicesHostStandIn>();
    if (servicesHost_->start()) setenv("BIKEGAME_SERVICES_URL", servicesHost_->baseUrl().c_str(), 0);
  }
  installPlatformStandIns(options.platform);

  engine_ = std::make_unique<Engine>();
  if (options.headless) {
    // Simulated time runs far ahead of the wall clock: the services' grace periods and
    // gaps count the engine's unscaled time, from the wall-clock moment the run began.
    const std::int64_t startMs = QmUtils::ConvertDateTimeToLong();
    QmUtils::setClock([startMs] { return startMs + std::llround(Time::unscaledTime() * 1000.0); });
  }
  if (render) {
    render_ = render.get();
    engine_->adoptSubsystem(std::move(render));
  }
  setUpGame(options.platform);
  RideRecorder::setRecordFile(options.record);
  installSceneFiles(levelSceneFiles);

  if (!SceneManager::loadSceneNow(kStartScene)) {
    error = "the start-up scene \"" + std::string(kStartScene) + "\" could not be loaded";
    return;
  }
  if (const auto target = options.targetScene(); target && *target != kStartScene) {
    // One frame lets the surviving objects of the start-up scene run their first frame.
    engine_->frame(1.0 / options.fps);
    // Entering a level makes it the level being played, as the menu's level loaders do.
    if (options.level) GlobalValuesManager::currentLevel = *options.level;
    if (!SceneManager::loadSceneNow(*target)) error = "the scene \"" + *target + "\" could not be loaded";
  }
}

void GameSession::end() {
  if (engine_) {
    engine_->quit();
    engine_.reset();
    render_ = nullptr;
  }
  // The services layer ends with its session, ad manager first: its back end clears
  // its refresh timers as it goes. Left to static destruction, it would clear them
  // from a timer list that may already be gone.
  QmUtils::Reset();
  QmTimer::Reset();
  if (store_) store_->save();
}

GameSession::~GameSession() {
  end();
  SettingsStore::install(nullptr);
  QmUtils::setClock({});
  if (servicesHost_) servicesHost_->stop();
}
