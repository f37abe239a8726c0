#include "engine/render/ui_draw_context.h"
#include "engine/ui/graphic.h"

void Text::drawUi(UiDrawContext& context) { context.drawText(*this); }
