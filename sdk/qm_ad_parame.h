#pragma once

// Placement record passed with ad and widget requests. Edges are distances from the
// parent's edges to the view's edges in canvas units; a negative edge is unset.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/transform.h"

class QmAdParame {
 public:
  // Members in this order; the JSON form keeps it.
  int location = 0;
  bool isTimeRefresh = false;  // a refresh timer, not a caller, asks
  Ref<Transform> parent;       // node under which a view is placed; none when null
  float left = -1.0f;
  float top = -1.0f;
  float right = -1.0f;
  float bottom = -1.0f;
  float scale = 1.0f;
  int winSizeWidth = 0;  // screen size in pixels when the record was made
  int winSizeHeight = 0;

  QmAdParame();
  QmAdParame(int locationValue, bool isTimeRefreshValue);
  QmAdParame(Transform* parentNode, float leftEdge, float topEdge, float rightEdge, float bottomEdge);
  QmAdParame(Transform* parentNode, float leftEdge, float topEdge, float rightEdge, float bottomEdge, float scaleValue);

  // "adParame: #location=1  #parent=Panel #left=0 #top=500 #right=-1 #bottom=-1 #scale=0.8"
  std::string ToString() const;
  // Sent to the Java side: every member in declaration order; "parent" is always null.
  nlohmann::ordered_json toJson() const;
  // toJson() written as compact JSON text.
  std::string toJsonText() const;

  // Sets winSizeWidth/winSizeHeight to the current screen size.
  void refreshWinSize();
};

// Shortest decimal text of a float as the SDK's log lines write numbers: "1", "0.8", "-1".
std::string qmFloatText(float value);
