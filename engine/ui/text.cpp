/*
 * Stores the default font path shared by all Text objects and passes text drawing to the draw
 * context.
 */
#include <string>
#include <utility>

#include "engine/render/ui_draw_context.h"
#include "engine/ui/graphic.h"

namespace {
std::string& defaultFontPath() {
  // Constructed on first use, so callers don't depend on static initialization order.
  static std::string path;
  return path;
}
}  // namespace

void Text::setDefaultFont(std::string resourcePath) { defaultFontPath() = std::move(resourcePath); }
const std::string& Text::defaultFont() { return defaultFontPath(); }

void Text::drawUi(UiDrawContext& context) { context.drawText(*this); }
