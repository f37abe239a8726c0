/*
 * Plays the short interlude between a ride's outcome and its result screen. UIManager starts the
 * win side through WinAni::Show and the lose side by activating LoseAni's object; a delayed invoke
 * then ends the interlude and opens the panel.
 */
#include "game/level/result_animations.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/level/finish_panel.h"
#include "game/level/game_over_panel.h"

namespace {
constexpr float kBannerInSeconds = 0.3f;
constexpr float kBannerOutSeconds = 0.5f;
constexpr float kFailFadeInSeconds = 1.0f;
constexpr float kFailFadeOutSeconds = 0.1f;
}  // namespace

void WinAni::Show() {
  showing_ = true;
  if (MusicManager* sound = GameServices::sound()) sound->PlaySound(SoundId::LevelWon, false);
  if (Image* banner = bk.get()) Tween::moveLocal(banner->transform(), {1.0f, 0.0f, 0.0f}, kBannerInSeconds);
  invoke(&WinAni::ShowFinishPanel, kFinishPanelDelaySeconds);
}

void WinAni::ShowFinishPanel() {
  if (GameObject* lose = losePanel.get()) lose->setActive(false);
  // The panel below opens without waiting for this 0.5 s move.
  if (Image* banner = bk.get()) Tween::moveLocal(banner->transform(), {1.0f, 1100.0f, 0.0f}, kBannerOutSeconds);
  if (FinishPanel* panel = finishPanel.get()) panel->Show();
}

// Runs on each activation; Close deactivates the object, so another crash after a continue plays
// the animation again.
void LoseAni::onEnable() {
  if (Image* img = failImg.get()) Tween::fade(img, 1.0f, kFailFadeInSeconds);
  invoke(&LoseAni::Close, kCloseDelaySeconds);
}

void LoseAni::Close() {
  if (Image* img = failImg.get()) Tween::fade(img, 0.0f, kFailFadeOutSeconds);
  gameObject()->setActive(false);
  if (GameOverPanel* panel = gameOverPanel.get()) panel->Show();
}
