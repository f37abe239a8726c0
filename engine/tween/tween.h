#pragma once

// Tweens: a value of a target object moved from where it is to an end value over a
// duration.
//
//   Tween::moveLocal(bk->transform(), {0, 1, 0}, 0.3f);
//   Tween::fade(failImg, 1.0f, 1.0f).onComplete([this] { ... });
//   Tween::countText(sumtxt, "300", countTime).setEase(Ease::Linear);
//
// Rules every tween follows:
//  - It advances in the frame's tween pass (TweenSystem, after delayed calls and
//    routines), on scaled time unless setUnscaled() says otherwise, so it stands still
//    at time scale 0. Time before its creation does not count: a tween made during
//    frame N first moves in frame N + 1.
//  - The start value is read when the tween starts (after its delay), so a tween
//    always goes from where the value is then.
//  - Default ease: Ease::OutQuad. At the end the value is exactly the end value, then
//    the completion callback runs.
//  - It dies, without its callback, when its target is destroyed, and with
//    Tween::kill / Tween::killTweensOf. Several tweens may drive one value; the last
//    one advanced wins in a frame.
// A Tween is a handle: copying it copies the reference, and every call on a handle
// whose tween ended does nothing. Tweens live in a pool reserved up front; steady
// frames allocate nothing.

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

class Transform;
class Graphic;
class Text;

template <class T>
concept HasColorAccessors = requires(T* t, Color c) {
  { t->color() } -> std::convertible_to<Color>;
  t->setColor(c);
};

template <class T>
concept HasTextAccessors = requires(T* t, const std::string& s) {
  { t->text() } -> std::convertible_to<std::string>;
  t->setText(s);
};

class Tween {
 public:
  using FloatGetter = float (*)(Object* target);
  using FloatSetter = void (*)(Object* target, float value);
  using TextGetter = std::string (*)(Object* target);
  using TextSetter = void (*)(Object* target, const std::string& value);

  Tween() = default;

  // The local position of `target` to `end`.
  static Tween moveLocal(Transform* target, Vec3 end, float durationSeconds);
  // The local scale of `target` to `end`.
  static Tween scale(Transform* target, Vec3 end, float durationSeconds);
  // Any float of `target`, read and written through `get` and `set` (captureless
  // lambdas convert to these).
  static Tween value(Object* target, FloatGetter get, FloatSetter set, float end, float durationSeconds);
  // The alpha of a UI graphic (image, text)...
  static Tween fade(Graphic* target, float endAlpha, float durationSeconds);
  // ...or of anything with `Color color() const` and `void setColor(Color)`.
  template <HasColorAccessors T>
  static Tween fade(T* target, float endAlpha, float durationSeconds);
  // Counts the first number of the target's text (0 when it has none) up or down to
  // the number in `endText`, showing `endText` with the number at its current value;
  // rich-text tags stay as they are. Ends showing exactly `endText`; an `endText`
  // without a number is shown at the end. For UI texts, for anything with `text()` and
  // `setText(const std::string&)`, or through a getter and setter.
  static Tween countText(Text* target, std::string_view endText, float durationSeconds);
  template <HasTextAccessors T>
  static Tween countText(T* target, std::string_view endText, float durationSeconds);
  static Tween countText(Object* target, TextGetter get, TextSetter set, std::string_view endText,
                         float durationSeconds);

  // Kills every tween of `target`; with `complete`, each first jumps to its end value
  // and runs its callback. Returns how many there were.
  static int killTweensOf(const Object* target, bool complete = false);

  Tween& setEase(Ease ease);
  // Waits this long (on the tween's clock) before it starts.
  Tween& setDelay(float seconds);
  // Advances on real time: also while the time scale is 0.
  Tween& setUnscaled(bool unscaled = true);
  // Runs once, after the end value was set. Not run when the tween is killed without
  // completing or its target dies.
  Tween& onComplete(std::function<void()> callback);

  bool active() const;
  // Ends the tween; with `complete`, it jumps to its end value and runs its callback.
  void kill(bool complete = false);

  std::uint32_t slot() const { return slot_; }

 private:
  friend class TweenSystem;
  Tween(std::uint32_t slot, std::uint32_t serial) : slot_(slot), serial_(serial) {}

  std::uint32_t slot_ = 0;
  std::uint32_t serial_ = 0;  // 0: no tween
};

template <HasColorAccessors T>
Tween Tween::fade(T* target, float endAlpha, float durationSeconds) {
  return value(
      target, [](Object* o) { return static_cast<T*>(o)->color().a; },
      [](Object* o, float a) {
        auto* t = static_cast<T*>(o);
        Color c = t->color();
        c.a = a;
        t->setColor(c);
      },
      endAlpha, durationSeconds);
}

template <HasTextAccessors T>
Tween Tween::countText(T* target, std::string_view endText, float durationSeconds) {
  return countText(
      target, [](Object* o) -> std::string { return std::string(static_cast<T*>(o)->text()); },
      [](Object* o, const std::string& s) { static_cast<T*>(o)->setText(s); }, endText, durationSeconds);
}
