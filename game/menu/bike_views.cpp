/*
 * Switches bike models, shop frames and rider colours to match the bike ids held in
 * GlobalValuesManager. BikeManager, FrameManager and SkinManager pick an id and go through
 * setBikeObjectActive, which turns one array element on or off. The first two remember the id they
 * last showed, so that they can hide it before showing the next.
 */
#include "game/menu/bike_views.h"

#include "engine/core/game_object.h"
#include "engine/render/shape_renderers.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;
}  // namespace

void setBikeObjectActive(const BikeObjects& objects, int id, bool active) {
  if (!BikeRoster::isBike(id)) return;
  if (GameObject* o = objects[static_cast<std::size_t>(id - 1)].get()) o->setActive(active);
}

void BikeManager::onEnable() {
  biketemp = G::choseBike;
  setBikeObjectActive(bikeSkin, G::choseBike, true);
}

// showUnlockBike is not cleared here, so its block repeats each frame while the flag is set. When
// both flags are set, the model of showBike wins because it is switched last.
void BikeManager::update() {
  if (G::changeBike) {
    setBikeObjectActive(bikeSkin, biketemp, false);
    setBikeObjectActive(bikeSkin, G::choseBike, true);
    biketemp = G::choseBike;
  }
  if (G::showUnlockBike) {
    setBikeObjectActive(bikeSkin, biketemp, false);
    setBikeObjectActive(bikeSkin, G::showBike, true);
    biketemp = G::showBike;
  }
}

void FrameManager::onEnable() {
  // All frames are hidden first, since the bike may have changed while this object was disabled.
  for (const Ref<GameObject>& frame : frameList) {
    if (GameObject* o = frame.get()) o->setActive(false);
  }
  currentFrameId = G::isTrySkin ? G::tryBikeId : G::choseBike;
  setBikeObjectActive(frameList, currentFrameId, true);
}

void FrameManager::lateUpdate() {
  if (G::changeBike) {
    setBikeObjectActive(frameList, currentFrameId, false);
    setBikeObjectActive(frameList, G::choseBike, true);
    currentFrameId = G::choseBike;
    G::changeBike = false;
  }
  if (G::isTrySkinInMainPanel) {
    setBikeObjectActive(frameList, currentFrameId, false);
    setBikeObjectActive(frameList, G::showBike, true);
    currentFrameId = G::showBike;
    G::isTrySkinInMainPanel = false;
  }
}

void SkinManager::onEnable() {
  const int id = G::isTrySkin ? G::tryBikeId : G::choseBike;
  // The check must come before the index is formed: id 0 would give -1, which wraps to a huge
  // size_t.
  if (!BikeRoster::isBike(id)) return;
  const auto index = static_cast<std::size_t>(id - 1);
  setBikeObjectActive(bikeSkin, id, true);
  if (CircleRenderer* head = headMesh.get()) head->color = characterHead[index];
  for (const Ref<ShapeRenderer>& part : bodyMesh) {
    if (ShapeRenderer* shape = part.get()) shape->color = characterBody[index];
  }
}

void WheelLook::onEnable() {
  for (const Ref<CircleRenderer>& ref : wheels) {
    CircleRenderer* wheel = ref.get();
    if (wheel == nullptr) continue;
    wheel->color = color;
    wheel->outlineColor = outlineColor;
    wheel->outlineWidth = outlineWidth;
    wheel->spokeCount = spokeCount;
    wheel->spokeColor = spokeColor;
    wheel->spokeWidth = spokeWidth;
  }
}
