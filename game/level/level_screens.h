#pragma once

// What a level shows right now, read from its controller and screens: for reports of
// headless runs and for tools that play levels.

enum class LevelScreen { None, Guide, Pause, Win, Lose, TimeOver };
enum class LevelOutcome { Playing, Win, Lose, Timeout };

struct LevelScreenState {
  bool inLevel = false;  // the scene has a level controller
  LevelScreen screen = LevelScreen::None;
  // "win" from the win banner on, "lose" from the lose animation on, "timeout" while
  // the time-over screen is up.
  LevelOutcome outcome = LevelOutcome::Playing;
  int stars = 0;  // the stars the win screen rated and saved for this run; 0 before
};

LevelScreenState describeLevelScreens();

const char* levelScreenName(LevelScreen screen);
