/*
 * Provides the record and component types that the data tests load from JSON, the registration
 * that ties JSON keys and method names to their members, and a guard that swaps the asset roots.
 * Probe carries fields of many kinds next to counters that its methods and lifecycle hooks change,
 * so a test can bind a scene, invoke or adopt it, and read back what happened. Constructing a
 * FixtureRoots is enough to set up both the types and the roots.
 */
#pragma once

// Small component and asset types shared by the engine/data tests, registered under
// names no game type uses.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/data/asset.h"
#include "engine/data/data_types.h"
#include "engine/data/field_codec.h"
#include "engine/data/method_binding.h"
#include "engine/data/prefab_asset.h"
#include "engine/data/type_registry.h"

namespace data_test {

// No EnumNames are given for this type here, so scene files set it by number: 2 reads as Jump.
enum class Mode { Idle = 0, Run = 1, Jump = 2 };

class Tuning : public Asset {
 public:
  float maxSpeed = 0.0f;
  int gears = 0;
  std::string label;
  // A link to the record's own type, which makes chains and a record that refers to itself
  // possible.
  AssetRef<Tuning> next;
};

class Marker : public Component {
 public:
  int value = 0;
};

class Probe : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  double ratio = 0.0;
  std::string label;
  Vec2 offset;
  Vec3 point;
  Color tint;
  Mode mode = Mode::Idle;
  std::vector<int> list;
  std::array<float, 2> pair{};
  Ref<GameObject> other;
  Ref<Transform> otherTransform;
  Ref<Probe> peer;
  Ref<Marker> marker;
  AssetRef<Tuning> tuning;
  AssetRef<Tuning> tuning2;
  std::shared_ptr<PrefabAsset> prefab;
  std::vector<MethodBinding> onClick;

  // From here on the members are not registered as fields, so a file cannot set them; they change
  // through the methods and hooks below.
  int pings = 0;
  int total = 0;
  // Starts at 1 because Scale multiplies into it.
  float factor = 1.0f;
  bool toggled = false;
  std::string lastText;
  int awakeCalls = 0;
  int enableCalls = 0;
  bool peerWasSetAtAwake = false;

  void Ping() { ++pings; }
  void Add(int n) { total += n; }
  void Say(std::string text) { lastText = std::move(text); }
  void Scale(float f) { factor *= f; }
  void Toggle(bool on) { toggled = on; }
  void Show(std::string_view text) { lastText = text; }

 protected:
  void awake() override {
    ++awakeCalls;
    // Noted during awake because a test reading peer afterwards could not tell whether it was
    // bound before or after that call.
    peerWasSetAtAwake = static_cast<bool>(peer);
  }
  void onEnable() override { ++enableCalls; }
};

class DerivedProbe : public Probe {
 public:
  int extra = 0;
};

inline void registerTypes() {
  registerDataTypes();
  // DataProbe stands for the whole set: if it is present the call returns early, and once a new
  // Engine has emptied the registry everything is registered again.
  if (TypeRegistry::find("DataProbe") != nullptr) return;
  TypeRegistry::asset<Tuning>("DataTuning")
      .field("maxSpeed", &Tuning::maxSpeed)
      .field("gears", &Tuning::gears)
      .field("label", &Tuning::label)
      .field("next", &Tuning::next);
  TypeRegistry::component<Marker>("DataMarker").field("value", &Marker::value);
  TypeRegistry::component<Probe>("DataProbe")
      .field("flag", &Probe::flag)
      .field("count", &Probe::count)
      .field("speed", &Probe::speed)
      .field("ratio", &Probe::ratio)
      .field("label", &Probe::label)
      .field("offset", &Probe::offset)
      .field("point", &Probe::point)
      .field("tint", &Probe::tint)
      .field("mode", &Probe::mode)
      .field("list", &Probe::list)
      .field("pair", &Probe::pair)
      .field("other", &Probe::other)
      .field("otherTransform", &Probe::otherTransform)
      .field("peer", &Probe::peer)
      .field("marker", &Probe::marker)
      .field("tuning", &Probe::tuning)
      .field("tuning2", &Probe::tuning2)
      .field("prefab", &Probe::prefab)
      .field("onClick", &Probe::onClick)
      .method<&Probe::Ping>("Ping")
      .method<&Probe::Add>("Add")
      .method<&Probe::Say>("Say")
      .method<&Probe::Scale>("Scale")
      .method<&Probe::Toggle>("Toggle")
      .method<&Probe::Show>("Show");
  TypeRegistry::component<DerivedProbe>("DataDerivedProbe")
      .base<Probe>("DataProbe")
      .field("extra", &DerivedProbe::extra);
}

// Points the asset database at tests/fixtures/data for the life of a test.
class FixtureRoots {
 public:
  // The current roots are saved before the body replaces them.
  FixtureRoots() : saved_(AssetDatabase::roots()) {
    // Any Engine a test needs must be built before this point, since a new one would empty the
    // registry again.
    registerTypes();
    AssetDatabase::setRoots({std::filesystem::path(BIKEGAME_TEST_FIXTURE_DIR) / "data"});
    AssetDatabase::clearCache();
  }
  ~FixtureRoots() {
    // Cached fixture records are dropped so that they are not served under the restored roots.
    AssetDatabase::clearCache();
    AssetDatabase::setRoots(saved_);
  }
  // A copy would restore the roots a second time, when the first of the two objects dies.
  FixtureRoots(const FixtureRoots&) = delete;
  FixtureRoots& operator=(const FixtureRoots&) = delete;

 private:
  std::vector<std::filesystem::path> saved_;
};

}  // namespace data_test
