#pragma once

// The process-wide game state: saved progress, the level being played, the bike trial
// state, the control flags the on-screen buttons set, and the outcome flags through
// which the level's components report a crash, the finish or the end of the time.
//
// Every member is static and read and written directly by the rest of the game.
// The static defaults apply once per process; a component of this class resets the
// members marked "on creation" each time one is created (awake), and reloads coins,
// levels and the chosen bike from the settings store before its first frame (start).
// Everything runs on the main thread.

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/state/bike_roster.h"

class GlobalValuesManager : public Behaviour {
 public:
  GlobalValuesManager();
  ~GlobalValuesManager() override;

  static inline Ref<GlobalValuesManager> instance;

  // Outcome flags of one ride.
  static inline bool isGameOver = false;
  static inline bool isFinish = false;
  static inline bool isOverPanelShow = false;
  static inline bool isOverTime = false;
  // Physics time (Time::fixedTime) of the step whose head strike raised isGameOver;
  // negative when none stands. A finish crossed in that same step still wins.
  static inline double gameOverStepTime = -1.0;

  // Control flags, set while an on-screen button is held.
  static inline bool IsBraking = false;
  static inline bool isSpeedUp = false;
  static inline bool IsRotatingCW = false;
  static inline bool IsRotatingCCW = false;

  static inline int currentLevel = 1;
  static inline bool soundOn = false;
  static inline bool musicOn = false;
  static inline float remainTime = 0.0f;  // seconds left on the countdown
  static inline int coin = 0;
  static inline bool changeCoin = false;
  static inline int unlockLevel = 1;
  static inline int choseBike = 1;  // bike ids run 1..BikeRoster::kCount
  static inline int showBike = 1;
  static inline bool changeBike = false;
  static inline bool showUnlockBike = false;
  static inline int buyBikePrice = 0;
  static inline bool isContinueTime = false;
  static inline bool isTrySkin = false;
  static inline bool isTrySkinInMainPanel = false;
  static inline std::array<int, BikeRoster::kForSale> tryBikes{};  // 0 marks a free slot
  static inline int tryBikeId = 1;
  static inline bool firstTimePlayLevelOne = false;
  static inline bool firstTimePlayLevelTwo = false;
  static inline int maxLevel = 0;

  // Number of levels, from scene data; feeds maxLevel on creation.
  int MaxLevel = 0;

  // Coins stay within the int range: a sum past either end is held there.
  void AddCoin(int num);
  // No lower bound but the int range's: callers check that enough coins are owned.
  void DecreaseCoin(int num);
  // Raises the highest unlocked level and makes it the saved current level; the
  // static currentLevel stays as it is.
  void UnlockLevel();
  void ChoseBike(int i);

 protected:
  void awake() override;
  void start() override;
  void update() override;
};

// The component types of this folder, for scene data.
class BikeBody : public Behaviour {};
class GameRoot : public Behaviour {};
class ABMgr : public Behaviour {};

// Keys of the saved progress in the settings store.
namespace SaveKeys {
inline constexpr const char* Coin = "Coin";
inline constexpr const char* CurrentLevel = "CurrentLevel";
inline constexpr const char* UnlockLevel = "UnlockLevel";
inline constexpr const char* ChoseBike = "ChoseBike";
inline constexpr const char* UnlockBikePrefix = "UnlockBike";  // + the id of a bike for sale
inline constexpr const char* MusicOn = "MusicOn";
inline constexpr const char* SoundOn = "SoundOn";
inline constexpr const char* FirstTimePlayLevelOne = "FirstTimePlayLevelOne";
inline constexpr const char* firstTimePlayLevelTwo = "firstTimePlayLevelTwo";
inline constexpr const char* StarLevelPrefix = "StarLevel";  // + level number
inline constexpr const char* StKeyUid = "st_key_uid";

std::string unlockBike(int bikeId);
std::string starLevel(int level);
}  // namespace SaveKeys

// Scene names.
namespace SceneNames {
inline constexpr const char* Loading = "Loading";
inline constexpr const char* Main = "Main";
inline constexpr const char* LevelPrefix = "Level";
// "Level" + n in decimal without leading zeros.
std::string level(int n);
}  // namespace SceneNames

// What a control button does.
enum class Move {
  EnumisBraking = 0,
  EnumisSpeedUp = 1,
  EnumisRotatingCW = 2,
  EnumisRotatingCCW = 3,
};
