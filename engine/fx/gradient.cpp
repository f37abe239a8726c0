/*
 * Stores and samples a colour ramp whose colour and alpha run on separate key lists. setKeys cuts,
 * clamps and sorts both lists into fixed arrays, and evaluate relies on that order when it walks
 * each list for the pair of keys around t.
 */
#include "engine/fx/gradient.h"

#include <algorithm>

Gradient::Gradient(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys) {
  setKeys(colorKeys, alphaKeys);
}

void Gradient::setKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys) {
  // The cut comes before the sort: of ten keys the first eight passed in stay, whatever their
  // times.
  colorCount_ = static_cast<int>(std::min<std::size_t>(colorKeys.size(), kMaxKeys));
  alphaCount_ = static_cast<int>(std::min<std::size_t>(alphaKeys.size(), kMaxKeys));
  std::copy_n(colorKeys.begin(), colorCount_, colorKeys_.begin());
  std::copy_n(alphaKeys.begin(), alphaCount_, alphaKeys_.begin());
  for (int i = 0; i < colorCount_; ++i)
    colorKeys_[static_cast<std::size_t>(i)].time = mathf::clamp01(colorKeys_[static_cast<std::size_t>(i)].time);
  for (int i = 0; i < alphaCount_; ++i)
    alphaKeys_[static_cast<std::size_t>(i)].time = mathf::clamp01(alphaKeys_[static_cast<std::size_t>(i)].time);
  // Stable, so keys sharing a time keep the order given, which makes a hard step: up to that time
  // the first of them counts, past it the last.
  std::stable_sort(colorKeys_.begin(), colorKeys_.begin() + colorCount_,
                   [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.begin() + alphaCount_,
                   [](const GradientAlphaKey& a, const GradientAlphaKey& b) { return a.time < b.time; });
}

void Gradient::setAllAlpha(float alpha) {
  if (alphaCount_ == 0) {
    alphaKeys_[0] = {alpha, 0.0f};
    alphaCount_ = 1;
    return;
  }
  for (int i = 0; i < alphaCount_; ++i) alphaKeys_[static_cast<std::size_t>(i)].alpha = alpha;
}

namespace {
template <class Key, class Value, class Get, class Mix>
Value sample(const std::array<Key, Gradient::kMaxKeys>& keys, int count, float t, Value fallback, Get get, Mix mix) {
  if (count == 0) return fallback;
  if (t <= keys[0].time) return get(keys[0]);
  for (int i = 1; i < count; ++i) {
    const Key& hi = keys[static_cast<std::size_t>(i)];
    if (t <= hi.time) {
      const Key& lo = keys[static_cast<std::size_t>(i - 1)];
      const float span = hi.time - lo.time;
      // Keys at 0.2 and 0.6 with t = 0.3 give a factor of 0.25.
      return mix(get(lo), get(hi), span > 0.0f ? (t - lo.time) / span : 1.0f);
    }
  }
  return get(keys[static_cast<std::size_t>(count - 1)]);
}
}  // namespace

Color Gradient::evaluate(float t) const {
  t = mathf::clamp01(t);
  Color c = sample(
      colorKeys_, colorCount_, t, Color::white(), [](const GradientColorKey& k) { return k.color; },
      [](Color a, Color b, float f) { return Color::lerp(a, b, f); });
  // Replaces the alpha blended from the colour keys.
  c.a = sample(
      alphaKeys_, alphaCount_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
      [](float a, float b, float f) { return mathf::lerp(a, b, f); });
  return c;
}

bool Gradient::operator==(const Gradient& o) const {
  // Compares the used keys only, so leftovers in slots past the counts cannot make equal gradients
  // differ.
  return std::equal(colorKeys().begin(), colorKeys().end(), o.colorKeys().begin(), o.colorKeys().end()) &&
         std::equal(alphaKeys().begin(), alphaKeys().end(), o.alphaKeys().begin(), o.alphaKeys().end());
}
