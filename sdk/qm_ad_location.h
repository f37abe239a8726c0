#pragma once

// Ad locations: which screen asks for an ad. Operations take plain ints, so values
// without a name (the timed interstitial's 99999) pass through as well.
class QmAdLocation {
 public:
  static constexpr int None = 0;
  static constexpr int Home = 1;
  static constexpr int Level = 2;
  static constexpr int Skin = 3;
  static constexpr int Game = 4;
  static constexpr int Pause = 5;
  static constexpr int Over = 6;
};

// Location of the interstitial that the back ends request on a timer.
constexpr int kTimedInterstitialLocation = 99999;
