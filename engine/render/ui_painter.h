#pragma once

// Draws the UI canvases through a RenderContext in screen space. It knows no widget:
// it walks every enabled root canvas (in Canvas order), each tree in hierarchy order,
// calls drawUi() on each enabled UiDrawable component (engine/render/ui_drawable.h)
// and clips descendants of a RectMask2D to its rectangle. Nothing here allocates once
// the walk's list has grown to the scene.
//
// The walk is kept as a flat list of steps (draw a component, open or close a clip)
// and gathered again only when the HierarchyClock moved: activation, enabling,
// components added or removed, re-parenting, sibling order, or another canvas. What
// the tree does not track is read at each draw: uiDrawEnabled() and the masks' state.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/text_painter.h"

class Canvas;
class Component;
class RectMask2D;
class RectTransform;
class RenderContext;
class Transform;
class UiDrawContext;
class UiDrawable;

class UiPainter {
 public:
  // Clip rectangles nest this deep; deeper masks draw unclipped by themselves (their
  // outer clip still holds).
  static constexpr int kMaxClipDepth = 16;

  UiPainter();

  // Every enabled root canvas, in order.
  void drawCanvases(RenderContext& context);

 private:
  enum class StepKind : std::uint8_t { Draw, OpenClip, CloseClip };
  struct Step {
    StepKind kind;
    UiDrawable* drawable;     // Draw
    const RectMask2D* mask;   // OpenClip: the object's first mask
    const RectTransform* rect;  // OpenClip: its rectangle
  };

  bool current() const;
  void gather();
  void gatherTree(Transform& t);
  void openClip(RenderContext& context, const Step& step);
  void closeClip(RenderContext& context);

  TextPainter text_;
  std::vector<Step> steps_;
  // The root canvases drawn, in order, and where each one's steps end.
  std::vector<Canvas*> canvases_;
  std::vector<std::size_t> canvasEnds_;
  std::uint64_t clock_ = 0;
  bool gathered_ = false;
  // Clip rectangles in pixels (x, y, w, h) of the masks being drawn.
  std::array<std::array<int, 4>, kMaxClipDepth> clips_{};
  int clipDepth_ = 0;
  // Per open clip step (nesting level), whether it set a clip rectangle.
  std::vector<std::uint8_t> clipped_;
  int openSteps_ = 0;
};
