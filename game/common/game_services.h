#pragma once

// How the game's screens reach the sound manager and the services. This header is the
// game's one way to the services SDK: it brings in the SDK types the screens use (the ad
// manager and its locations and placements, the configuration and widgets of QmUtils, the
// rewarded-video callback), and no other game file includes sdk/ (scripts/lint.sh checks).
//
// Each call does nothing when what it needs is not there (a screen built on its own in
// a test, or a scene started without the start-up objects). The level reports are
// wrapped: an error they raise is caught and ignored, so a broken services layer never
// stops a scene load.

#include "sdk/qm_ad_location.h"
#include "sdk/qm_ad_manager.h"
#include "sdk/qm_ad_parame.h"
#include "sdk/qm_utils.h"
#include "sdk/reward_video_call_back.h"

class MusicManager;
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
