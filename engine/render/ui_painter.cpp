/*
 * Flattens the canvas trees into one step list and replays it on each draw, rebuilding the list
 * only when it is stale. gather() fills steps_, canvases_ and canvasEnds_ together, and
 * drawCanvases() relies on the last two matching index for index. Clip steps come in nested pairs
 * around a masked object's children, so openClip() and closeClip() can work as a stack. openSteps_
 * serves both passes: as nesting depth while gathering and as the index into clipped_ while
 * drawing.
 */
#include "engine/render/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/hierarchy_clock.h"
#include "engine/render/render_context.h"
#include "engine/render/ui_draw_context.h"
#include "engine/render/ui_drawable.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace {
constexpr std::size_t kReservedSteps = 1024;
constexpr std::size_t kReservedCanvases = 32;
}  // namespace

UiPainter::UiPainter() {
  steps_.reserve(kReservedSteps);
  canvases_.reserve(kReservedCanvases);
  canvasEnds_.reserve(kReservedCanvases);
  clipped_.reserve(kMaxClipDepth);
}

bool UiPainter::current() const {
  if (!gathered_ || clock_ != HierarchyClock::now()) return false;
  // Enabling or disabling a canvas ticks the clock; the order is checked as well, so
  // a list can never be drawn in another canvas order than the painter finds.
  std::size_t drawn = 0;
  for (int i = 0; i < Canvas::count(); ++i) {
    Canvas* canvas = Canvas::at(i);
    if (drawn >= canvases_.size() || canvases_[drawn] != canvas) return false;
    ++drawn;
  }
  // Catches a canvas missing from the end: with A and B recorded and only A left, drawn is 1
  // against 2.
  return drawn == canvases_.size();
}

void UiPainter::gather() {
  steps_.clear();
  canvases_.clear();
  canvasEnds_.clear();
  clipped_.clear();
  openSteps_ = 0;
  for (int i = 0; i < Canvas::count(); ++i) {
    Canvas* canvas = Canvas::at(i);
    canvases_.push_back(canvas);
    // Canvases below another canvas are drawn with it; they keep an empty range.
    if (canvas->isRootCanvas()) gatherTree(*canvas->transform());
    // Recorded for nested canvases too: a root with 5 steps, a nested canvas and a root with 3
    // give ends 5, 5, 8, and the equal pair is skipped when drawing.
    canvasEnds_.push_back(steps_.size());
  }
  clock_ = HierarchyClock::now();
  gathered_ = true;
}

void UiPainter::gatherTree(Transform& t) {
  GameObject* go = t.gameObject();
  if (!go->activeInHierarchy()) return;
  for (const auto& c : go->components()) {
    if (auto* d = dynamic_cast<UiDrawable*>(c.get())) steps_.push_back({StepKind::Draw, d, nullptr, nullptr});
  }
  if (t.childCount() == 0) return;
  const RectMask2D* mask = go->getComponent<RectMask2D>();
  const RectTransform* rt = RectTransform::of(&t);
  const bool masked = mask != nullptr && rt != nullptr;
  // The clip opens after the object's own draw steps, so a mask clips its descendants but not the
  // graphics beside it.
  if (masked) {
    steps_.push_back({StepKind::OpenClip, nullptr, mask, rt});
    ++openSteps_;
    // Grows clipped_ to the deepest nesting here, because openClip() indexes it without checking.
    // Depth rises by one at a time, so one push is enough.
    if (clipped_.size() < static_cast<std::size_t>(openSteps_)) clipped_.push_back(0);
  }
  for (int i = 0; i < t.childCount(); ++i) gatherTree(*t.child(i));
  if (masked) {
    steps_.push_back({StepKind::CloseClip, nullptr, nullptr, nullptr});
    --openSteps_;
  }
}

void UiPainter::drawCanvases(RenderContext& context) {
  Canvas::refreshAll();
  if (!current()) gather();
  context.beginScreen();
  clipDepth_ = 0;
  openSteps_ = 0;
  std::size_t begin = 0;
  for (std::size_t c = 0; c < canvases_.size(); ++c) {
    const std::size_t end = canvasEnds_[c];
    if (begin == end) continue;
    UiDrawContext ui(context, text_, *canvases_[c]);
    for (std::size_t i = begin; i < end; ++i) {
      const Step& step = steps_[i];
      switch (step.kind) {
        case StepKind::Draw:
          if (step.drawable->uiDrawEnabled()) step.drawable->drawUi(ui);
          break;
        case StepKind::OpenClip:
          openClip(context, step);
          break;
        case StepKind::CloseClip:
          closeClip(context);
          break;
      }
    }
    begin = end;
  }
  context.flush();
  context.renderer().setClip(0, 0, 0, 0);
}

void UiPainter::openClip(RenderContext& context, const Step& step) {
  const bool clipping = step.mask->isActiveAndEnabled() && clipDepth_ < kMaxClipDepth;
  // Recorded even when no clip is set, so that the matching closeClip() knows whether to pop. A
  // disabled mask inside an enabled one leaves openSteps_ at 2 but clipDepth_ at 1.
  clipped_[static_cast<std::size_t>(openSteps_++)] = clipping ? 1 : 0;
  if (!clipping) return;
  const ScreenBox box = UiDrawContext::box(*step.rect);
  const float screenH = static_cast<float>(context.renderer().height());
  // Clip rows count from the top, box rows from the bottom: on a 600-pixel-high screen, a top of
  // 500 becomes row 100.
  std::array<int, 4> clip{static_cast<int>(std::floor(box.left)), static_cast<int>(std::floor(screenH - box.top)),
                          static_cast<int>(std::ceil(box.width())), static_cast<int>(std::ceil(box.height()))};
  if (clipDepth_ > 0) {
    const auto& outer = clips_[static_cast<std::size_t>(clipDepth_ - 1)];
    const int x0 = std::max(clip[0], outer[0]);
    const int y0 = std::max(clip[1], outer[1]);
    const int x1 = std::min(clip[0] + clip[2], outer[0] + outer[2]);
    const int y1 = std::min(clip[1] + clip[3], outer[1] + outer[3]);
    // Storing the intersection means only the innermost entry has to be set. Disjoint masks keep a
    // size of 1, since an all-zero rectangle is what turns clipping off.
    clip = {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
  }
  // Shapes batched so far belong to the outer clip, so they must be flushed before it changes.
  context.flush();
  clips_[static_cast<std::size_t>(clipDepth_++)] = clip;
  context.renderer().setClip(clip[0], clip[1], std::max(clip[2], 1), std::max(clip[3], 1));
}

void UiPainter::closeClip(RenderContext& context) {
  if (clipped_[static_cast<std::size_t>(--openSteps_)] == 0) return;
  // Flushes the masked children while their own clip is still set, then restores the enclosing
  // one.
  context.flush();
  --clipDepth_;
  if (clipDepth_ > 0) {
    const auto& outer = clips_[static_cast<std::size_t>(clipDepth_ - 1)];
    context.renderer().setClip(outer[0], outer[1], std::max(outer[2], 1), std::max(outer[3], 1));
  } else {
    context.renderer().setClip(0, 0, 0, 0);
  }
}
