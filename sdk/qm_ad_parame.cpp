/*
 * Builds the placement record and writes it out as log text or JSON. The other constructors go
 * through the default one, which takes the current screen size. That size is a snapshot, so a
 * record kept for later use needs refreshWinSize() to follow a resize.
 */
#include "sdk/qm_ad_parame.h"

#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "sdk/qm_config_text.h"

// to_chars gives the shortest text that reads back as the same float, so 0.8f becomes 0.8 where
// std::to_string would write 0.800000. Even the longest such text fits in 32 characters, so the
// result's error code is not checked.
std::string qmFloatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

QmAdParame::QmAdParame() { refreshWinSize(); }

QmAdParame::QmAdParame(int locationValue, bool isTimeRefreshValue) : QmAdParame() {
  location = locationValue;
  isTimeRefresh = isTimeRefreshValue;
}

QmAdParame::QmAdParame(Transform* parentNode, float leftEdge, float topEdge, float rightEdge, float bottomEdge)
    : QmAdParame() {
  parent = parentNode;
  left = leftEdge;
  top = topEdge;
  right = rightEdge;
  bottom = bottomEdge;
}

QmAdParame::QmAdParame(Transform* parentNode, float leftEdge, float topEdge, float rightEdge, float bottomEdge,
                       float scaleValue)
    : QmAdParame(parentNode, leftEdge, topEdge, rightEdge, bottomEdge) {
  scale = scaleValue;
}

void QmAdParame::refreshWinSize() {
  const Vec2 screen = Input::screenSize();
  winSizeWidth = static_cast<int>(std::lround(screen.x));
  winSizeHeight = static_cast<int>(std::lround(screen.y));
}

std::string QmAdParame::ToString() const {
  // Stays empty when there is no parent.
  std::string parentText;
  if (Transform* node = parent.get()) parentText = node->gameObject()->name();
  return "adParame: #location=" + std::to_string(location) + "  #parent=" + parentText + " #left=" + qmFloatText(left) +
         " #top=" + qmFloatText(top) + " #right=" + qmFloatText(right) + " #bottom=" + qmFloatText(bottom) +
         " #scale=" + qmFloatText(scale);
}

nlohmann::ordered_json QmAdParame::toJson() const {
  // The ordered type keeps insertion order; the plain json type would sort the keys and break the
  // promised member order.
  nlohmann::ordered_json j;
  j["location"] = location;
  j["isTimeRefresh"] = isTimeRefresh;
  // Views on the Java side are placed by the edges alone; a scene node means nothing there.
  j["parent"] = nullptr;
  j["left"] = left;
  j["top"] = top;
  j["right"] = right;
  j["bottom"] = bottom;
  j["scale"] = scale;
  j["winSizeWidth"] = winSizeWidth;
  j["winSizeHeight"] = winSizeHeight;
  return j;
}

std::string QmAdParame::toJsonText() const { return qmJsonDump(toJson()); }
