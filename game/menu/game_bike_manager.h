#pragma once

// Shows the chosen bike's look on the bike in a level: element choseBike - 1 of
// bikeSkin, when enabled. The other looks stay as the scene data leaves them (hidden).

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/state/bike_roster.h"

class GameObject;

class GameBikeManager : public Behaviour {
 public:
  std::array<Ref<GameObject>, BikeRoster::kCount> bikeSkin{};

 protected:
  void onEnable() override;
};
