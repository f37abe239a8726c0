/*
 * Runs the type registration of each engine, game and SDK module, then sets the default font and
 * the platform. GameSession calls setUpGame() before it loads its first scene, because scene data
 * names these types. A new module's types need their register call in registerAllTypes() to be
 * included.
 */
#include "app/game_setup.h"

#include "engine/audio/audio_types.h"
#include "engine/data/data_types.h"
#include "engine/fx/fx_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_types.h"
#include "game/replay/replay_types.h"
#include "game/audio/audio_types.h"
#include "game/guide/guide_types.h"
#include "game/level/level_types.h"
#include "game/menu/menu_types.h"
#include "game/riding/riding_types.h"
#include "game/state/state_types.h"
#include "sdk/sdk_types.h"

void registerAllTypes() {
  registerDataTypes();
  registerAudioTypes();
  registerPhysicsTypes();
  registerFxTypes();
  registerRenderTypes();
  registerUiTypes();
  registerGameAudioTypes();
  registerRidingTypes();
  registerStateTypes();
  registerGuideTypes();
  registerLevelTypes();
  registerMenuTypes();
  registerReplayTypes();
  registerSdkTypes();
}

void setUpGame(RuntimePlatform platform) {
  registerAllTypes();
  Text::setDefaultFont(kDefaultFont);
  Application::setPlatform(platform);
}
