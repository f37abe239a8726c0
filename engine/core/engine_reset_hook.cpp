#include "engine/core/engine_reset_hook.h"

namespace {
// Constant-initialised, so hooks defined in any file during static initialisation
// always find a valid list head.
constinit const EngineResetHook* firstHook = nullptr;
}  // namespace

EngineResetHook::EngineResetHook(void (*reset)()) noexcept : reset_(reset), next_(firstHook) { firstHook = this; }

void EngineResetHook::resetAll() {
  for (const EngineResetHook* h = firstHook; h != nullptr; h = h->next_) {
    if (h->reset_ != nullptr) h->reset_();
  }
}
