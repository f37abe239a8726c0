#pragma once

// Registers the UI components (RectTransform, Canvas, Image, Text, Button, Slider,
// ScrollRect, GridLayoutGroup, EventSystem) with the TypeRegistry. Safe to call more
// than once.
void registerUiTypes();
