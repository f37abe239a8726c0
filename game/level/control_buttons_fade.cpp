/*
 * Keeps the alpha that each button graphic and image outline had at start, and every frame moves
 * one shared opacity toward its target and writes stored alpha times opacity back. The stored
 * alphas stay unchanged after start, so repeated fades do not compound. The keys-in-use flag is
 * static and outlives the component, while a guide only overrides the target and leaves the flag
 * alone.
 */
#include "game/level/control_buttons_fade.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"

void ControlButtonsFade::start() {
  std::vector<Graphic*> found;
  for (const Ref<GameObject>& button : buttons) {
    if (GameObject* b = button.get()) b->getComponentsInChildren(found, true);
  }
  parts_.clear();
  for (Graphic* g : found) {
    const auto* image = dynamic_cast<Image*>(g);
    parts_.push_back({Ref<Graphic>(g), g->color.a, image != nullptr ? image->outlineColor.a : 1.0f});
  }
  opacity_ = 1.0f;
  apply();
}

void ControlButtonsFade::update() {
  for (int i = 0; i < Input::pointerCount(); ++i) {
    const Pointer& p = Input::pointer(i);
    if (p.phase == PointerPhase::Began && p.id >= 0 && p.id < Input::kFirstProgramPointerId) keysInUse_ = false;
  }
  const bool guideUp = std::any_of(guides.begin(), guides.end(), [](const Ref<GameObject>& g) {
    const GameObject* o = g.get();
    return o != nullptr && o->activeInHierarchy();
  });
  const float target = keysInUse_ && !guideUp ? std::clamp(FadedOpacity, 0.0f, 1.0f) : 1.0f;
  if (opacity_ == target) return;
  // A guide coming up shows the buttons at once; fading is eased.
  const float step = guideUp || FadeSeconds <= 0.0f ? 1.0f : Time::unscaledDeltaTime() / FadeSeconds;
  // FadeSeconds is the time for a full sweep from 0 to 1: at 0.25 s, going from 1 to 0.33 takes
  // about 0.17 s. The min and max land exactly on the target, which the equality test above needs.
  opacity_ = opacity_ < target ? std::min(target, opacity_ + step) : std::max(target, opacity_ - step);
  apply();
}

void ControlButtonsFade::apply() {
  for (const Part& part : parts_) {
    Graphic* g = part.graphic.get();
    if (g == nullptr) continue;
    g->color.a = part.alpha * opacity_;
    if (auto* image = dynamic_cast<Image*>(g)) image->outlineColor.a = part.outlineAlpha * opacity_;
  }
}
