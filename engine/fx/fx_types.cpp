/*
 * Reads particle gradients and curves from JSON and registers ParticleSystem with its bindable
 * fields. The codecs accept short forms (a bare number, a bare color, a flat key list) beside the
 * object forms, and reject unknown keys. Values are gathered in locals and assigned to the target
 * last, so a LoadError raised while reading leaves the target as it was. Nested readers prefix the
 * message with their key, which builds a path to the bad value.
 */
#include "engine/fx/fx_types.h"

#include <string>
#include <vector>

#include "engine/fx/fx_codecs.h"
#include "engine/physics/physics_codecs.h"

namespace {
using nlohmann::json;

// Makes a misspelled key an error instead of a silently ignored setting: "colorKey" in a gradient
// throws, since only "colorKeys" and "alphaKeys" are listed.
void expectKeys(const json& j, std::initializer_list<std::string_view> keys) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (std::string_view k : keys) known = known || it.key() == k;
    if (!known) throw LoadError("unknown key \"" + it.key() + "\"");
  }
}

// An absent key leaves `out` at the value the caller gave it, so defaults come from the caller. A
// failure is rethrown with the key in front; nested calls give lines such as "gradient: colorKeys:
// item 2: time: ...".
template <class V>
void readKey(const json& j, const char* key, V& out, LoadContext& context) {
  if (!j.contains(key)) return;
  try {
    FieldCodec<V>::read(j.at(key), out, context);
  } catch (const LoadError& e) {
    throw LoadError(std::string(key) + ": " + e.what());
  }
}

}  // namespace

void FieldCodec<Gradient>::read(const json& j, Gradient& out, LoadContext& context) {
  if (!j.is_object())
    throw LoadError("expected a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}, got " + describeJsonKind(j));
  expectKeys(j, {"colorKeys", "alphaKeys"});
  // A list that is absent stays empty and is still passed to setKeys(), so {} is accepted here as
  // a gradient without keys of its own.
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  if (j.contains("colorKeys")) {
    const json& keys = j.at("colorKeys");
    if (!keys.is_array()) throw LoadError("colorKeys: expected a list");
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const json& k = keys[i];
      GradientColorKey key;
      try {
        // The flat form is color first, time last: [1, 0.5, 0, 0.25] is the color (1, 0.5, 0) at
        // time 0.25. An array of another length falls through to the error below.
        if (k.is_array() && k.size() == 4) {
          FieldCodec<Color>::read(json::array({k[0], k[1], k[2]}), key.color, context);
          FieldCodec<float>::read(k[3], key.time, context);
        } else if (k.is_object()) {
          expectKeys(k, {"color", "time"});
          readKey(k, "color", key.color, context);
          readKey(k, "time", key.time, context);
        } else {
          throw LoadError("expected {\"color\":, \"time\":} or [r, g, b, time]");
        }
      } catch (const LoadError& e) {
        throw LoadError("colorKeys: item " + std::to_string(i) + ": " + e.what());
      }
      // Opacity comes from alphaKeys alone, so an alpha given inside a key's "color" is dropped.
      key.color.a = 1.0f;
      colors.push_back(key);
    }
  }
  if (j.contains("alphaKeys")) {
    const json& keys = j.at("alphaKeys");
    if (!keys.is_array()) throw LoadError("alphaKeys: expected a list");
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const json& k = keys[i];
      GradientAlphaKey key;
      try {
        // Here too time comes last: [0.5, 1] is alpha 0.5 at time 1.
        if (k.is_array() && k.size() == 2) {
          FieldCodec<float>::read(k[0], key.alpha, context);
          FieldCodec<float>::read(k[1], key.time, context);
        } else if (k.is_object()) {
          expectKeys(k, {"alpha", "time"});
          readKey(k, "alpha", key.alpha, context);
          readKey(k, "time", key.time, context);
        } else {
          throw LoadError("expected {\"alpha\":, \"time\":} or [alpha, time]");
        }
      } catch (const LoadError& e) {
        throw LoadError("alphaKeys: item " + std::to_string(i) + ": " + e.what());
      }
      alphas.push_back(key);
    }
  }
  // The limit applies to each list separately, and exactly kMaxKeys entries still pass. It is
  // checked before setKeys(), so the file gets an error line and the target stays untouched.
  if (colors.size() > Gradient::kMaxKeys || alphas.size() > Gradient::kMaxKeys) {
    throw LoadError("a gradient holds at most " + std::to_string(Gradient::kMaxKeys) + " keys of each kind");
  }
  out.setKeys(colors, alphas);
}

void FieldCodec<MinMaxCurve>::read(const json& j, MinMaxCurve& out, LoadContext& context) {
  // A plain number is short for {"constant": n}; both end in MinMaxCurve::of().
  if (j.is_number()) {
    float v = 0.0f;
    FieldCodec<float>::read(j, v, context);
    out = MinMaxCurve::of(v);
    return;
  }
  if (!j.is_object()) throw LoadError("expected a number or {\"min\":, \"max\":}, got " + describeJsonKind(j));
  expectKeys(j, {"constant", "min", "max"});
  // "constant" wins when present: {"constant": 2, "min": 0, "max": 5} gives 2, and the other two
  // are not read.
  if (j.contains("constant")) {
    float v = 0.0f;
    readKey(j, "constant", v, context);
    out = MinMaxCurve::of(v);
    return;
  }
  // One bound alone is refused, because the other would otherwise silently become 0.
  if (!j.contains("min") || !j.contains("max")) throw LoadError("expected both \"min\" and \"max\"");
  float lo = 0.0f;
  float hi = 0.0f;
  readKey(j, "min", lo, context);
  readKey(j, "max", hi, context);
  out = MinMaxCurve::between(lo, hi);
}

void FieldCodec<MinMaxGradient>::read(const json& j, MinMaxGradient& out, LoadContext& context) {
  // Anything that is not an object is tried as a single color, so the color codec decides which
  // other forms are valid and words the error.
  if (!j.is_object()) {
    Color c;
    FieldCodec<Color>::read(j, c, context);
    out = MinMaxGradient::of(c);
    return;
  }
  expectKeys(j, {"mode", "color", "min", "max", "gradient"});
  MinMaxGradient g;
  // The mode has to be read first because it selects the keys below. Without "mode", the default
  // of a new MinMaxGradient applies. Keys belonging to another mode pass expectKeys() but are not
  // read, so "color" beside "TwoColors" has no effect.
  readKey(j, "mode", g.mode, context);
  switch (g.mode) {
    case MinMaxGradientMode::Color: readKey(j, "color", g.color, context); break;
    case MinMaxGradientMode::TwoColors:
    case MinMaxGradientMode::RandomColor:
      readKey(j, "min", g.colorMin, context);
      readKey(j, "max", g.colorMax, context);
      break;
    case MinMaxGradientMode::Gradient: readKey(j, "gradient", g.gradient, context); break;
    // The same "min" and "max" keys hold gradients here, not colors as in the two modes above.
    case MinMaxGradientMode::TwoGradients:
      readKey(j, "min", g.gradientMin, context);
      readKey(j, "max", g.gradientMax, context);
      break;
  }
  out = g;
}

// Can be called repeatedly: the lookup returns early while the type is registered, which matters
// because TypeRegistry::add() throws on a duplicate name.
void registerFxTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "ParticleSystem" is gone.
  if (TypeRegistry::find("ParticleSystem") != nullptr) return;
  // The strings are the keys scene files use, so renaming one breaks existing data even though the
  // member pointer still compiles. A new member needs a line here before scene data can set it,
  // and a FieldCodec for its type.
  TypeRegistry::component<ParticleSystem>("ParticleSystem")
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSpeedMultiplier", &ParticleSystem::startSpeedMultiplier)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("simulationSpace", &ParticleSystem::simulationSpace)
      .field("shapeAngle", &ParticleSystem::shapeAngle)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("rateOverDistance", &ParticleSystem::rateOverDistance)
      .field("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled)
      .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier)
      .field("particleShape", &ParticleSystem::particleShape)
      .field("sortingOrder", &ParticleSystem::sortingOrder)
      .field("collisionLayers", &ParticleSystem::collisionLayers)
      .field("collisionBounce", &ParticleSystem::collisionBounce)
      .field("collisionFriction", &ParticleSystem::collisionFriction);
}
