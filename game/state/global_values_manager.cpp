/*
 * Holds the game's shared state and mirrors the lasting part of it in the settings store. awake()
 * resets the passing flags and loads the sound switches, start() loads coins, levels and the
 * chosen bike, and a key not yet stored gets its first value there. The coin, level and bike
 * methods write member and store together.
 */
#include "game/state/global_values_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"

namespace {
// Coin sums are held at the ends of the int range instead of wrapping round.
int clampToInt(std::int64_t value) {
  // The bounds are checked in 64 bits: 2147483647 + 1 arrives as 2147483648 and comes back as
  // 2147483647.
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

std::string SaveKeys::unlockBike(int bikeId) { return std::string(UnlockBikePrefix) + std::to_string(bikeId); }
std::string SaveKeys::starLevel(int level) { return std::string(StarLevelPrefix) + std::to_string(level); }
std::string SceneNames::level(int n) { return std::string(LevelPrefix) + std::to_string(n); }

GlobalValuesManager::GlobalValuesManager() {
  // Claims the instance only if it is free; awake() later takes it in any case, so the object
  // woken last holds it.
  if (!instance) instance = this;
}

GlobalValuesManager::~GlobalValuesManager() = default;

void GlobalValuesManager::awake() {
  SettingsStore& store = SettingsStore::active();
  instance = this;

  changeBike = false;
  showUnlockBike = false;
  isContinueTime = false;
  isTrySkin = false;
  isTrySkinInMainPanel = false;
  firstTimePlayLevelOne = false;
  firstTimePlayLevelTwo = false;
  buyBikePrice = 0;
  tryBikeId = 1;
  tryBikes = {};

  maxLevel = MaxLevel;

  if (store.hasKey(SaveKeys::MusicOn)) {
    musicOn = store.getInt(SaveKeys::MusicOn) != 0;
  } else {
    store.setInt(SaveKeys::MusicOn, 1);
    musicOn = true;
  }
  if (store.hasKey(SaveKeys::SoundOn)) {
    soundOn = store.getInt(SaveKeys::SoundOn) != 0;
  } else {
    store.setInt(SaveKeys::SoundOn, 1);
    soundOn = true;
  }

  // Its absence marks the very first run of the game; the value is never read.
  if (!store.hasKey(SaveKeys::FirstTimePlayLevelOne)) {
    store.setInt(SaveKeys::FirstTimePlayLevelOne, 0);
    firstTimePlayLevelOne = true;
  }
  // Unlike the level-one key, this one is read: while it holds 0, each awake() counts as the first
  // time again, until a non-zero value is stored.
  if (!store.hasKey(SaveKeys::firstTimePlayLevelTwo) || store.getInt(SaveKeys::firstTimePlayLevelTwo) == 0) {
    store.setInt(SaveKeys::firstTimePlayLevelTwo, 0);
    firstTimePlayLevelTwo = true;
  }

  GameObject::dontDestroyOnLoad(gameObject());
}

void GlobalValuesManager::start() {
  SettingsStore& store = SettingsStore::active();
  if (store.hasKey(SaveKeys::Coin)) {
    coin = store.getInt(SaveKeys::Coin);
  } else {
    store.setInt(SaveKeys::Coin, 0);
  }
  if (store.hasKey(SaveKeys::CurrentLevel)) {
    currentLevel = store.getInt(SaveKeys::CurrentLevel);
  } else {
    store.setInt(SaveKeys::CurrentLevel, 1);
  }
  if (store.hasKey(SaveKeys::UnlockLevel)) {
    unlockLevel = store.getInt(SaveKeys::UnlockLevel);
  } else {
    store.setInt(SaveKeys::UnlockLevel, 1);
  }
  if (store.hasKey(SaveKeys::ChoseBike)) {
    choseBike = store.getInt(SaveKeys::ChoseBike);
  } else {
    store.setInt(SaveKeys::ChoseBike, 1);
    choseBike = 1;
  }
  // Bikes 2 to 7 get a stored 0 if they have no key yet; bike 1 is owned from the start and needs
  // none.
  for (int bike = BikeRoster::kFirstForSale; bike <= BikeRoster::kCount; ++bike) {
    const std::string key = SaveKeys::unlockBike(bike);
    if (!store.hasKey(key)) store.setInt(key, 0);
  }
}

void GlobalValuesManager::update() {
  if (Input::getKeyDown(KeyCode::K)) Log::info("当前游戏的最大关卡数:" + std::to_string(maxLevel));
}

void GlobalValuesManager::AddCoin(int num) {
  // Widened before adding, since an int overflow would be undefined behaviour before the clamp
  // could act.
  coin = clampToInt(static_cast<std::int64_t>(coin) + num);
  SettingsStore::active().setInt(SaveKeys::Coin, coin);
  changeCoin = true;
}

void GlobalValuesManager::DecreaseCoin(int num) {
  coin = clampToInt(static_cast<std::int64_t>(coin) - num);
  SettingsStore::active().setInt(SaveKeys::Coin, coin);
  changeCoin = true;
}

void GlobalValuesManager::UnlockLevel() {
  // From 4, both stored keys become 5, so the newly opened level is also the saved current one.
  unlockLevel += 1;
  SettingsStore::active().setInt(SaveKeys::UnlockLevel, unlockLevel);
  SettingsStore::active().setInt(SaveKeys::CurrentLevel, unlockLevel);
}

void GlobalValuesManager::ChoseBike(int i) {
  SettingsStore::active().setInt(SaveKeys::ChoseBike, i);
  choseBike = i;
  changeBike = true;
}
