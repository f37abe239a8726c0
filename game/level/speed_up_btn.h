#pragma once

// A hold-to-act control button: while a pointer holds it, one control flag of the game
// state is set (GlobalValuesManager::IsBraking, isSpeedUp, IsRotatingCW or
// IsRotatingCCW, by moveEnum). The accelerator also hides its tutorial hint and runs
// the engine sound.
//
// When the button is disabled (it or its panel is hidden), every control flag is
// cleared except the brake, which is set: a bike whose controls vanish brakes, until
// the brake button is pressed and released again, or until the next level's control
// panel first shows (InputPanel clears the flags then).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_interfaces.h"
#include "game/state/global_values_manager.h"

class GameObject;

class SpeedUpBtn : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  Move moveEnum = Move::EnumisBraking;
  Ref<GameObject> guidePanel;

  void onPointerDown(PointerEventData& eventData) override;
  void onPointerUp(PointerEventData& eventData) override;

 protected:
  void onDisable() override;
};
