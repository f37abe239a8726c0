/*
 * Gives four replay components the string names by which scene data finds them, with the fields it
 * can fill and the button methods it can call, by tying each string to a member pointer.
 */
#include "game/replay/replay_types.h"

#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "engine/ui/graphic.h"
#include "game/replay/best_time_text.h"
#include "game/replay/replay_watch.h"

void registerReplayTypes() {
  TypeRegistry::component<BestTimeText>("BestTimeText")
      .field("text", &BestTimeText::text)
      .field("level", &BestTimeText::level);
  TypeRegistry::component<GhostSwitch>("GhostSwitch")
      .field("offMark", &GhostSwitch::offMark)
      .method<&GhostSwitch::Toggle>("Toggle");
  // The panel's shown_ text is left out, because its update() builds that from the watch under
  // way.
  TypeRegistry::component<WatchPanel>("WatchPanel")
      .field("statusText", &WatchPanel::statusText)
      .field("bar", &WatchPanel::bar)
      .method<&WatchPanel::TogglePause>("TogglePause")
      .method<&WatchPanel::Back5>("Back5")
      .method<&WatchPanel::Forward5>("Forward5")
      .method<&WatchPanel::NextSpeed>("NextSpeed")
      .method<&WatchPanel::Back>("Back");
  TypeRegistry::component<WatchLauncher>("WatchLauncher")
      .field("level", &WatchLauncher::level)
      .method<&WatchLauncher::Watch>("Watch");
}
