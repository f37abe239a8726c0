#pragma once

// Registers the menu component types for scene data.
void registerMenuTypes();
