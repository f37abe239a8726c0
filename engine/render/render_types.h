#pragma once

// Registers the drawing components (Camera, shape renderers) and the Material asset
// with the TypeRegistry. Safe to call more than once.
void registerRenderTypes();
