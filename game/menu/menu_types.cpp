#include "game/menu/menu_types.h"

#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "engine/ui/graphic.h"
#include "game/menu/game_bike_manager.h"
#include "game/menu/main_panel.h"
#include "game/menu/reward_panel.h"
#include "game/menu/small_panels.h"

void registerMenuTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  TypeRegistry::component<RewardPanel>("RewardPanel")
      .field("bk", &RewardPanel::bk)
      .field("watchVideoSuccessMsg", &RewardPanel::watchVideoSuccessMsg)
      .field("watchVideoFailMsg", &RewardPanel::watchVideoFailMsg)
      .field("mainPanel", &RewardPanel::mainPanel)
      .method<&RewardPanel::Show>("Show")
      .method<&RewardPanel::showAD>("showAD")
      .method<&RewardPanel::Close>("Close")
      .method<&RewardPanel::RewardCoin>("RewardCoin");
  TypeRegistry::component<MainPanel>("MainPanel")
      .field("cointxt", &MainPanel::cointxt)
      .field("bk", &MainPanel::bk)
      .method<&MainPanel::ShowAd>("ShowAd")
      .method<&MainPanel::HideAd>("HideAd")
      .method<&MainPanel::StartGame>("StartGame");
  TypeRegistry::component<GameBikeManager>("GameBikeManager").field("bikeSkin", &GameBikeManager::bikeSkin);
  TypeRegistry::component<CoverPanel>("CoverPanel").method<&CoverPanel::Close>("Close");
  TypeRegistry::component<MsgShow>("MsgShow").method<&MsgShow::Close>("Close");
}
