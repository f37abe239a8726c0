#pragma once

// Registers the tutorial guide's component types for scene data.
void registerGuideTypes();
