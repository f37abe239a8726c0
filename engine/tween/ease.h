#pragma once

// Easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1; the back
// curves overshoot in between).

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
};

// `t` is clamped to 0..1 first.
float evaluateEase(Ease ease, float t);
