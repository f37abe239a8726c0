#include "engine/render/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/render_context.h"
#include "engine/render/ui_draw_context.h"
#include "engine/render/ui_drawable.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

void UiPainter::drawCanvases(RenderContext& context) {
  Canvas::refreshAll();
  context.beginScreen();
  clipDepth_ = 0;
  for (int i = 0; i < Canvas::count(); ++i) {
    Canvas* canvas = Canvas::at(i);
    if (!canvas->isRootCanvas()) continue;
    UiDrawContext ui(context, text_, *canvas);
    drawTree(context, ui, *canvas->transform());
  }
  context.flush();
  context.renderer().setClip(0, 0, 0, 0);
}

void UiPainter::drawTree(RenderContext& context, UiDrawContext& ui, Transform& t) {
  GameObject* go = t.gameObject();
  if (!go->activeInHierarchy()) return;
  // Index loop, read once per component: drawUi() may not add or remove components.
  const auto& components = go->components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (auto* d = dynamic_cast<UiDrawable*>(components[i].get()); d != nullptr && d->uiDrawEnabled()) d->drawUi(ui);
  }
  if (t.childCount() == 0) return;
  const RectMask2D* mask = go->getComponent<RectMask2D>();
  const RectTransform* rt = RectTransform::of(&t);
  const bool clipping = mask != nullptr && mask->isActiveAndEnabled() && rt != nullptr && clipDepth_ < kMaxClipDepth;
  if (clipping) {
    const ScreenBox box = UiDrawContext::box(*rt);
    const float screenH = static_cast<float>(context.renderer().height());
    std::array<int, 4> clip{static_cast<int>(std::floor(box.left)), static_cast<int>(std::floor(screenH - box.top)),
                            static_cast<int>(std::ceil(box.width())), static_cast<int>(std::ceil(box.height()))};
    if (clipDepth_ > 0) {
      const auto& outer = clips_[static_cast<std::size_t>(clipDepth_ - 1)];
      const int x0 = std::max(clip[0], outer[0]);
      const int y0 = std::max(clip[1], outer[1]);
      const int x1 = std::min(clip[0] + clip[2], outer[0] + outer[2]);
      const int y1 = std::min(clip[1] + clip[3], outer[1] + outer[3]);
      clip = {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
    }
    context.flush();
    clips_[static_cast<std::size_t>(clipDepth_++)] = clip;
    context.renderer().setClip(clip[0], clip[1], std::max(clip[2], 1), std::max(clip[3], 1));
  }
  for (int i = 0; i < t.childCount(); ++i) drawTree(context, ui, *t.child(i));
  if (clipping) {
    context.flush();
    --clipDepth_;
    if (clipDepth_ > 0) {
      const auto& outer = clips_[static_cast<std::size_t>(clipDepth_ - 1)];
      context.renderer().setClip(outer[0], outer[1], std::max(outer[2], 1), std::max(outer[3], 1));
    } else {
      context.renderer().setClip(0, 0, 0, 0);
    }
  }
}
