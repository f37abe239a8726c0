/*
 * Checks that the type registry finds types by name and by C++ type, reaches fields through base
 * types, and is emptied together with the Engine it belongs to. The tests register types, keep the
 * TypeInfo or FieldInfo addresses that lookups return and compare them, so a type must have one
 * record however it is found. The last test follows the registries and the asset cache across two
 * Engines.
 */
#include "engine/data/type_registry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "tests/engine/data/data_test_types.h"

namespace {

// Never gets an entry: a lookup by its C++ type must give null, and its one registration attempt
// uses a taken name and must throw.
class Unregistered : public Component {};

TEST(TypeRegistryTest, FindsTypesByNameAndByCppType) {
  data_test::registerTypes();
  const TypeInfo* byName = TypeRegistry::find("DataProbe");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName, TypeRegistry::find(std::type_index(typeid(data_test::Probe))));
  EXPECT_FALSE(byName->isAsset);
  EXPECT_TRUE(static_cast<bool>(byName->makeComponent));

  const TypeInfo* asset = TypeRegistry::find("DataTuning");
  ASSERT_NE(asset, nullptr);
  EXPECT_TRUE(asset->isAsset);
  EXPECT_FALSE(static_cast<bool>(asset->makeComponent));

  EXPECT_EQ(TypeRegistry::find("NoSuchType"), nullptr);
  EXPECT_EQ(TypeRegistry::find(std::type_index(typeid(Unregistered))), nullptr);
}

TEST(TypeRegistryTest, SecondRegistrationOfANameThrows) {
  data_test::registerTypes();
  EXPECT_THROW(TypeRegistry::component<Unregistered>("DataProbe"), std::logic_error);
  // The first registration is untouched.
  EXPECT_EQ(TypeRegistry::find("DataProbe")->type, std::type_index(typeid(data_test::Probe)));
}

TEST(TypeRegistryTest, FieldsOfRegisteredBasesApplyToDerivedTypes) {
  data_test::registerTypes();
  const TypeInfo* derived = TypeRegistry::find("DataDerivedProbe");
  ASSERT_NE(derived, nullptr);
  EXPECT_NE(TypeRegistry::findField(*derived, "extra"), nullptr);
  const FieldInfo* inherited = TypeRegistry::findField(*derived, "speed");
  ASSERT_NE(inherited, nullptr);
  // Equal pointers show that the lookup goes on to the base and returns the base's own FieldInfo,
  // not a copy made for the derived type.
  EXPECT_EQ(inherited, TypeRegistry::findField(*TypeRegistry::find("DataProbe"), "speed"));
  EXPECT_EQ(TypeRegistry::findField(*derived, "nothing"), nullptr);
  // The base does not see the derived type's fields.
  EXPECT_EQ(TypeRegistry::findField(*TypeRegistry::find("DataProbe"), "extra"), nullptr);
}

class LateBase : public Component {
 public:
  float late = 0.0f;
};
class LateDerived : public LateBase {};
class LateDerivedToo : public LateBase {};

// A type's bases are resolved once and kept, but a base registered or named after a
// lookup counts from the next lookup on.
TEST(TypeRegistryTest, BasesRegisteredOrAddedAfterALookupAreSeen) {
  Engine engine;
  TypeRegistry::component<LateDerived>("LateDerived").base<LateBase>("LateBase");
  const TypeInfo& derived = *TypeRegistry::find("LateDerived");
  // This lookup matters for the next one: it has the bases resolved while no LateBase is
  // registered, and that kept result must not hide the later registration.
  EXPECT_EQ(TypeRegistry::findField(derived, "late"), nullptr);
  TypeRegistry::component<LateBase>("LateBase").field("late", &LateBase::late);
  EXPECT_NE(TypeRegistry::findField(derived, "late"), nullptr);

  auto builder = TypeRegistry::component<LateDerivedToo>("LateDerivedToo");
  const TypeInfo& later = *TypeRegistry::find("LateDerivedToo");
  EXPECT_EQ(TypeRegistry::findField(later, "late"), nullptr);
  // LateBase is already registered by now; only the link to it comes after the lookup.
  builder.base<LateBase>("LateBase");
  EXPECT_NE(TypeRegistry::findField(later, "late"), nullptr);
}

TEST(TypeRegistryTest, IsInstanceAcceptsDerivedObjects) {
  data_test::registerTypes();
  data_test::DerivedProbe derived;
  data_test::Marker marker;
  const TypeInfo* probe = TypeRegistry::find("DataProbe");
  EXPECT_TRUE(probe->isInstance(&derived));
  EXPECT_FALSE(probe->isInstance(&marker));
}

// Types, methods, loaders and loaded records belong to the Engine they were made for.
TEST(TypeRegistryTest, RegistriesAndTheAssetCacheAreEmptiedWithTheEngine) {
  // Declared outside the block so that it outlives the first Engine: while the old asset is held
  // its address cannot be reused, so differing pointers at the end prove a second load.
  std::shared_ptr<data_test::Tuning> before;
  {
    Engine engine;
    data_test::FixtureRoots roots;
    std::string error;
    before = AssetDatabase::load<data_test::Tuning>("configs/Tuning", error);
    ASSERT_NE(before, nullptr) << error;
    ASSERT_NE(TypeRegistry::find("DataProbe"), nullptr);
  }
  EXPECT_EQ(TypeRegistry::find("DataProbe"), nullptr);
  EXPECT_EQ(TypeRegistry::find("Transform"), nullptr);

  Engine engine;
  auto* probe = GameObject::create("P")->addComponent<data_test::Probe>();
  EXPECT_EQ(MethodRegistry::find(probe, "Ping"), nullptr);
  data_test::FixtureRoots roots;  // registers again
  EXPECT_NE(TypeRegistry::find("DataProbe"), nullptr);
  // The object was created before this registration and still finds the method, so the lookup goes
  // by what is registered at the time of the call.
  EXPECT_NE(MethodRegistry::find(probe, "Ping"), nullptr);
  std::string error;
  const std::shared_ptr<data_test::Tuning> after = AssetDatabase::load<data_test::Tuning>("configs/Tuning", error);
  ASSERT_NE(after, nullptr) << error;
  EXPECT_NE(after, before);
}

}  // namespace
