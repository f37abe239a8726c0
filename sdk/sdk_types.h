#pragma once

// Registers the SDK's component types (and their bindable methods and messages) with
// TypeRegistry. Safe to call more than once.
void registerSdkTypes();
