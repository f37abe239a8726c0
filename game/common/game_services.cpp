/*
 * Thin pass-through from the game's screens to MusicManager and the services SDK. The accessors
 * may return nullptr, which callers must test, as showNativeIconAt() does. The three level reports
 * share one wrapper that keeps their exceptions from the caller.
 */
#include "game/common/game_services.h"

#include <exception>

#include "game/audio/music_manager.h"
#include "sdk/qm_game_analytics.h"

namespace {

constexpr float kMoreGamesTop = 400.0f;
constexpr float kMoreGamesScale = 0.8f;

// Catches what derives from std::exception; anything else thrown still reaches the caller.
template <class Report>
void reportIgnoringErrors(Report report, int level) {
  try {
    report(level);
  } catch (const std::exception&) {
    // The services are never allowed to stop the game.
  }
}

}  // namespace

MusicManager* GameServices::sound() { return MusicManager::instance.get(); }

QmAdManager* GameServices::ads() { return QmUtils::adManager.get(); }

void GameServices::reportGameStart(int level) { reportIgnoringErrors(&QmGameAnalytics::GameStart, level); }
void GameServices::reportGameWin(int level) { reportIgnoringErrors(&QmGameAnalytics::GameWin, level); }
void GameServices::reportGameFail(int level) { reportIgnoringErrors(&QmGameAnalytics::GameFail, level); }

QmAdParame GameServices::placement() { return QmAdParame(); }

void GameServices::showNativeIconAt(float top) {
  QmAdManager* manager = ads();
  if (manager == nullptr) return;
  // Starts from the defaults so that only the top and right edges are set; the other edges stay
  // unset.
  QmAdParame param = placement();
  param.top = top;
  param.right = 0.0f;
  manager->showNativeIconAd(param);
}

void GameServices::showMoreGamesUnder(Transform* parent) {
  QmAdParame param(parent, 0.0f, kMoreGamesTop, -1.0f, -1.0f, kMoreGamesScale);
  QmUtils::showMoreGamesWidget(&param);
}

void GameServices::hideMoreGames() { QmUtils::hideMoreGamesWidget(); }
