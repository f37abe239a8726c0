#pragma once

// How the game's screens reach the sound manager and the services.
//
// Each call does nothing when what it needs is not there (a screen built on its own in
// a test, or a scene started without the start-up objects). The level reports are
// wrapped: an error they raise is caught and ignored, so a broken services layer never
// stops a scene load.

class MusicManager;
class QmAdManager;
class QmAdParame;
class Transform;

namespace GameServices {

MusicManager* sound();
QmAdManager* ads();

void reportGameStart(int level);
void reportGameWin(int level);
void reportGameFail(int level);

// A placement record with its defaults (edges unset, scale 1, the screen's size).
QmAdParame placement();
// The native icon at the right edge, `top` canvas units from the top.
void showNativeIconAt(float top);
// The more-games widget under `parent`: left 0, top 400, scale 0.8.
void showMoreGamesUnder(Transform* parent);
void hideMoreGames();

}  // namespace GameServices
