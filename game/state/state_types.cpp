/*
 * Makes the state components known to scene data by name, once per filled registry; the last three
 * carry no fields or methods.
 */
#include "game/state/state_types.h"

#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "game/state/global_values_manager.h"

void registerStateTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "GlobalValuesManager" is gone.
  if (TypeRegistry::find("GlobalValuesManager") != nullptr) return;
  // MaxLevel is the instance field that awake copies into the static maxLevel, so scene data must
  // set it before awake runs.
  TypeRegistry::component<GlobalValuesManager>("GlobalValuesManager")
      .field("MaxLevel", &GlobalValuesManager::MaxLevel)
      .method<&GlobalValuesManager::AddCoin>("AddCoin")
      .method<&GlobalValuesManager::DecreaseCoin>("DecreaseCoin")
      .method<&GlobalValuesManager::UnlockLevel>("UnlockLevel")
      .method<&GlobalValuesManager::ChoseBike>("ChoseBike");
  TypeRegistry::component<BikeBody>("BikeBody");
  TypeRegistry::component<GameRoot>("GameRoot");
  TypeRegistry::component<ABMgr>("ABMgr");
}
