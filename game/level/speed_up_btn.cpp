/*
 * Turns pointer presses into static control flags: a press sets the one picked by moveEnum and the
 * release clears it. On press and release, only the speed-up button goes on to touch the engine
 * sound.
 */
#include "game/level/speed_up_btn.h"

#include "engine/core/game_object.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"

namespace {
using G = GlobalValuesManager;

void setFlag(Move move, bool value) {
  switch (move) {
    case Move::EnumisBraking: G::IsBraking = value; break;
    case Move::EnumisSpeedUp: G::isSpeedUp = value; break;
    case Move::EnumisRotatingCW: G::IsRotatingCW = value; break;
    case Move::EnumisRotatingCCW: G::IsRotatingCCW = value; break;
  }
}
}  // namespace

void SpeedUpBtn::onPointerDown(PointerEventData&) {
  setFlag(moveEnum, true);
  if (moveEnum != Move::EnumisSpeedUp) return;
  if (GameObject* hint = guidePanel.get()) hint->setActive(false);
  if (MusicManager* sound = GameServices::sound()) sound->PlayEngineSound();
}

void SpeedUpBtn::onPointerUp(PointerEventData&) {
  setFlag(moveEnum, false);
  if (moveEnum != Move::EnumisSpeedUp) return;
  if (MusicManager* sound = GameServices::sound()) sound->MuteEngineSound();
}

// Writes all four flags whatever moveEnum is, so a button hidden while held cannot leave its flag
// set or the engine sound running.
void SpeedUpBtn::onDisable() {
  G::IsBraking = true;
  G::isSpeedUp = false;
  G::IsRotatingCCW = false;
  G::IsRotatingCW = false;
  if (MusicManager* sound = GameServices::sound()) sound->MuteEngineSound();
}
