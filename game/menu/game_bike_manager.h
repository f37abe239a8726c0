#pragma once

// Shows the chosen bike's look on the bike in a level: element choseBike - 1 of
// bikeSkin, when enabled. The other looks stay as the scene data leaves them (hidden).

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"

class GameObject;

class GameBikeManager : public Behaviour {
 public:
  static constexpr int kBikeCount = 7;

  std::array<Ref<GameObject>, kBikeCount> bikeSkin{};

 protected:
  void onEnable() override;
};
