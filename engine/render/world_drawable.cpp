/*
 * Keeps one process-wide list of drawables, which constructors append to and destructors remove
 * from, and which the reset hook empties.
 */
#include "engine/render/world_drawable.h"

#include <algorithm>

#include "engine/core/engine_reset_hook.h"

namespace {
// Built on first use, so a drawable constructed during static initialisation finds a working list.
std::vector<WorldDrawable*>& registry() {
  static std::vector<WorldDrawable*> list = [] {
    std::vector<WorldDrawable*> v;
    v.reserve(4096);
    return v;
  }();
  return list;
}
std::uint64_t nextSequence = 1;
}  // namespace

struct WorldDrawableReset {
  static void reset() {
    // Survivors of the reset are marked unlisted, so their destructors skip the search.
    for (WorldDrawable* d : registry()) d->listed_ = false;
    registry().clear();
    nextSequence = 1;
  }
};

namespace {
const EngineResetHook resetDrawables{&WorldDrawableReset::reset};
}  // namespace

WorldDrawable::WorldDrawable() : sequence_(nextSequence++) { registry().push_back(this); }

WorldDrawable::~WorldDrawable() {
  if (!listed_) return;
  auto& list = registry();
  // Usually the newest go first (scene teardown), so search from the back.
  const auto it = std::find(list.rbegin(), list.rend(), this);
  // A reverse iterator's base() lies one element further on, so stepping once first makes it point
  // at the match.
  if (it != list.rend()) list.erase(std::next(it).base());
}

const std::vector<WorldDrawable*>& WorldDrawable::all() { return registry(); }
