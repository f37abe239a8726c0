#pragma once
// An alternative input source for BikeAndCharacter. The game has no implementation;
// while one is set, the controller leaves the bike's input flags alone.

class IBikeTouchInput {
 public:
  virtual ~IBikeTouchInput() = default;
  virtual bool IsSpeedUpPressed() = 0;
  virtual bool IsBrakePressed() = 0;
  virtual bool IsRotateCCWPressed() = 0;
  virtual bool IsRotateCWPressed() = 0;
  virtual bool WasToggleConnectionPressed() = 0;
};
