#pragma once

// The components that show the right bike model, shop frame and rider colours for the
// bike chosen, shown or tried. They read the game state's flags; FrameManager clears
// changeBike and isTrySkinInMainPanel after all frame updates, so BikeManager always
// sees changeBike in the frame in which it was set.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/state/bike_roster.h"

class CircleRenderer;
class GameObject;
class ShapeRenderer;

using BikeObjects = std::array<Ref<GameObject>, BikeRoster::kCount>;  // by bike id - 1

// The menu's bike preview: one model per bike, the one on show active.
class BikeManager : public Behaviour {
 public:
  BikeObjects bikeSkin{};
  int biketemp = 1;  // id of the model now shown

 protected:
  void onEnable() override;
  void update() override;
};

// The frame around the shop cell of the bike being ridden or tried.
class FrameManager : public Behaviour {
 public:
  BikeObjects frameList{};
  int currentFrameId = 1;  // id of the frame now shown

 protected:
  void onEnable() override;
  void lateUpdate() override;
};

// The bike look and the rider's colours in a level: those of the tried bike while a
// trial runs, else of the chosen bike. Our rider is drawn by flat shapes, so its
// "materials" are colours: `characterBody` for every shape of `bodyMesh` (suit and
// limbs) and `characterHead` for `headMesh` (the helmet).
class SkinManager : public Behaviour {
 public:
  std::array<Color, BikeRoster::kCount> characterBody{};
  std::array<Color, BikeRoster::kCount> characterHead{};
  BikeObjects bikeSkin{};
  Ref<CircleRenderer> headMesh;
  std::vector<Ref<ShapeRenderer>> bodyMesh;

 protected:
  void onEnable() override;
};

// Part of a bike look: when the look is shown it restyles the wheels, which belong to
// the bike (they are bodies of their own) rather than to any one look.
class WheelLook : public Behaviour {
 public:
  std::vector<Ref<CircleRenderer>> wheels;
  Color color = Color::black();
  Color outlineColor = Color::black();
  float outlineWidth = 0.0f;
  int spokeCount = 0;
  Color spokeColor = Color::white();
  float spokeWidth = 0.05f;

 protected:
  void onEnable() override;
};

// Shows and hides element `id` - 1 of a per-bike array; ids that are no bike do nothing.
void setBikeObjectActive(const BikeObjects& objects, int id, bool active);
