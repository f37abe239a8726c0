#pragma once

// Registers ParticleSystem and the Gradient / MinMaxCurve / MinMaxGradient field
// codecs for scene data. Idempotent.
void registerFxTypes();
