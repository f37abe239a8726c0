// Tweens of the UI toolkit's elements, whose colour and text are plain members.

#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

Tween Tween::fade(Graphic* target, float endAlpha, float durationSeconds) {
  return value(
      target, [](Object* o) { return static_cast<Graphic*>(o)->color.a; },
      [](Object* o, float a) { static_cast<Graphic*>(o)->color.a = a; }, endAlpha, durationSeconds);
}

Tween Tween::countText(Text* target, std::string_view endText, float durationSeconds) {
  return countText(
      target, [](Object* o) { return static_cast<Text*>(o)->text; },
      [](Object* o, const std::string& s) { static_cast<Text*>(o)->text = s; }, endText, durationSeconds);
}
