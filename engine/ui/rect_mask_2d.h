#pragma once

// Clips the drawing of its object's descendants to its own rectangle (the screen
// box around it), and keeps pointers outside it from hitting them. Scroll view
// viewports carry one.

#include "engine/core/component.h"

class RectMask2D : public Behaviour {};
