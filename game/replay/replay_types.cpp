#include "game/replay/replay_types.h"

#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "engine/ui/graphic.h"
#include "game/replay/best_time_text.h"

void registerReplayTypes() {
  TypeRegistry::component<BestTimeText>("BestTimeText")
      .field("text", &BestTimeText::text)
      .field("level", &BestTimeText::level);
  TypeRegistry::component<GhostSwitch>("GhostSwitch")
      .field("offMark", &GhostSwitch::offMark)
      .method<&GhostSwitch::Toggle>("Toggle");
}
