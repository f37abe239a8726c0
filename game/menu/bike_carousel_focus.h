#pragma once

// Keeps the shop's buttons about the bike in the middle of the carousel. The carousel
// opens centred on the chosen bike; when the row comes to rest on another bike, that
// bike is put on show as a press on its cell would put it (its price and the try
// option under a locked bike, the ride button under one that may be ridden); and when
// a press on a cell, a bought or a tried bike puts another bike on show, the row glides
// to it. The carousel itself stays a generic snapping row.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class BikeGrid;
class ScrollRectSnapController;

class BikeCarouselFocus : public Behaviour {
 public:
  Ref<ScrollRectSnapController> carousel;
  std::vector<Ref<BikeGrid>> bikeCells;  // the cell of bike id N at N - 1, in carousel order

 protected:
  void start() override;
  void update() override;

 private:
  int shownIndex_ = 0;    // the element whose bike is on show
  int lastShowBike_ = 0;  // the game state's showBike as last seen
};
