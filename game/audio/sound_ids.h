#pragma once

// The sound ids: indexes into MusicManager's clipList, which the loading scene fills in
// this order (CLIPS in tools/level_scenes/loading.py; keep the two in step).

namespace SoundId {
inline constexpr int Music = 0;
inline constexpr int Click = 1;
inline constexpr int Counting = 2;
inline constexpr int Chime = 3;
inline constexpr int Fail = 4;
inline constexpr int Engine = 5;
inline constexpr int RewardStep = 6;
inline constexpr int TimeOver = 7;
inline constexpr int LevelWon = 8;
// PlaySound(Crash) plays one of the three crash clips at random.
inline constexpr int Crash = 9;
inline constexpr int CrashEnd = 12;  // one past the last crash clip
inline constexpr int Flip = 12;
inline constexpr int InTheAir = 13;
}  // namespace SoundId
