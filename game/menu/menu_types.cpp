/*
 * Tells TypeRegistry which menu components exist, and which of their fields and methods can be
 * reached by name from scene data. registerMenuTypes is the entry point; it runs three helpers,
 * for panels, level selection and shop, unless the types are already there. The strings are the
 * names that scene data uses, so changing one breaks the scenes that mention it, while a C++
 * member can be renamed freely if its string stays. Working state that the components compute for
 * themselves is left out.
 */
#include "game/menu/menu_types.h"

#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "engine/render/shape_renderers.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/slider.h"
#include "game/menu/bike_carousel_focus.h"
#include "game/menu/bike_grid.h"
#include "game/menu/bike_picture.h"
#include "game/menu/bike_views.h"
#include "game/menu/game_bike_manager.h"
#include "game/menu/level_grid.h"
#include "game/menu/load_panel.h"
#include "game/menu/main_panel.h"
#include "game/menu/reward_panel.h"
#include "game/menu/scroll_rect_snap_controller.h"
#include "game/menu/select_panel.h"
#include "game/menu/set_panel.h"
#include "game/menu/small_panels.h"

namespace {

// Each chain starts with the type name and adds one entry per field or method. The member pointer
// carries the C++ type, so a field whose type changes needs no edit here, but its scene data must
// still fit.
void registerPanels() {
  // This name doubles as the marker that registerMenuTypes looks up, so it must stay registered
  // here. proValue is left out because it is only the bar's step in the current frame.
  TypeRegistry::component<LoadPanel>("LoadPanel")
      .field("delayLoadPlayingScene", &LoadPanel::delayLoadPlayingScene)
      .field("progressText", &LoadPanel::progressText)
      .field("loadSlider", &LoadPanel::loadSlider);
  TypeRegistry::component<RewardPanel>("RewardPanel")
      .field("bk", &RewardPanel::bk)
      .field("watchVideoSuccessMsg", &RewardPanel::watchVideoSuccessMsg)
      .field("watchVideoFailMsg", &RewardPanel::watchVideoFailMsg)
      .field("mainPanel", &RewardPanel::mainPanel)
      .method<&RewardPanel::Show>("Show")
      .method<&RewardPanel::showAD>("showAD")
      .method<&RewardPanel::Close>("Close")
      .method<&RewardPanel::RewardCoin>("RewardCoin");
  // Two keys differ from their members: "RewardPanel" and "SetPanel" fill rewardPanel and
  // setPanel. They are also the type names of the panels, but here they name fields that refer to
  // game objects; MainPanel fetches the panel component from the object when a button is pressed.
  TypeRegistry::component<MainPanel>("MainPanel")
      .field("RewardPanel", &MainPanel::rewardPanel)
      .field("SetPanel", &MainPanel::setPanel)
      .field("cointxt", &MainPanel::cointxt)
      .field("bikeGridList", &MainPanel::bikeGridList)
      .field("bk", &MainPanel::bk)
      .field("cover", &MainPanel::cover)
      .field("buyBtn", &MainPanel::buyBtn)
      .field("trySkinBtn", &MainPanel::trySkinBtn)
      .field("starBtn", &MainPanel::starBtn)
      .field("watchVideoSuccessMsg", &MainPanel::watchVideoSuccessMsg)
      .field("watchVideoFailMsg", &MainPanel::watchVideoFailMsg)
      .method<&MainPanel::ShowAd>("ShowAd")
      .method<&MainPanel::HideAd>("HideAd")
      .method<&MainPanel::SetBtnClick>("SetBtnClick")
      .method<&MainPanel::AddCoin>("AddCoin")
      .method<&MainPanel::StartGame>("StartGame")
      .method<&MainPanel::Buy>("Buy")
      .method<&MainPanel::TrySkin>("TrySkin");
  TypeRegistry::component<SetPanel>("SetPanel")
      .field("soundBanned", &SetPanel::soundBanned)
      .field("musicBanned", &SetPanel::musicBanned)
      .field("mainPanel", &SetPanel::mainPanel)
      .field("bk", &SetPanel::bk)
      .method<&SetPanel::Show>("Show")
      .method<&SetPanel::Close>("Close")
      .method<&SetPanel::SoundBtnClick>("SoundBtnClick")
      .method<&SetPanel::MusicBtnClick>("MusicBtnClick");
  TypeRegistry::component<CoverPanel>("CoverPanel").method<&CoverPanel::Close>("Close");
  TypeRegistry::component<MsgShow>("MsgShow").method<&MsgShow::Close>("Close");
  TypeRegistry::component<QuitBox>("QuitBox")
      .method<&QuitBox::Show>("Show")
      .method<&QuitBox::Quit>("Quit")
      .method<&QuitBox::Close>("Close");
  // Registered without fields or methods, so scene data can attach it but has nothing to set on it
  // by this table.
  TypeRegistry::component<StarLight>("StarLight");
  TypeRegistry::component<GameManager>("GameManager").method<&GameManager::LoadScene>("LoadScene");
}

void registerLevelSelection() {
  // "showAD" and "ShowAd" are two separate methods whose names differ only in case, so a binding
  // must keep the exact spelling.
  TypeRegistry::component<SelectPanel>("SelectPanel")
      .field("bikeScroll", &SelectPanel::bikeScroll)
      .field("bk", &SelectPanel::bk)
      .field("mainPanel", &SelectPanel::mainPanel)
      .method<&SelectPanel::Show>("Show")
      .method<&SelectPanel::showAD>("showAD")
      .method<&SelectPanel::Close>("Close")
      .method<&SelectPanel::ShowAd>("ShowAd")
      .method<&SelectPanel::HideAd>("HideAd")
      .method<&SelectPanel::LoadScene>("LoadScene")
      .method<&SelectPanel::StartGame>("StartGame");
  TypeRegistry::component<LevelGridOne>("LevelGridOne")
      .field("selfLevel", &LevelGridOne::selfLevel)
      .field("starList", &LevelGridOne::starList)
      .field("lightFrame", &LevelGridOne::lightFrame);
  // The base entry links to the type registered just above, so selfLevel, starList and lightFrame
  // are described once, there, and not repeated for this type. The string must match the name
  // given to the base.
  TypeRegistry::component<LevelGrid>("LevelGrid")
      .base<LevelGridOne>("LevelGridOne")
      .field("levelBtn", &LevelGrid::levelBtn)
      .field("unlockImg", &LevelGrid::unlockImg);
}

void registerShop() {
  // As in MainPanel, the key "RewardPanel" fills the member rewardPanel. The price and id of a
  // bike come from the scene, one BikeGrid per cell.
  TypeRegistry::component<BikeGrid>("BikeGrid")
      .field("lockBikeImg", &BikeGrid::lockBikeImg)
      .field("unlockBikeImg", &BikeGrid::unlockBikeImg)
      .field("bikeId", &BikeGrid::bikeId)
      .field("price", &BikeGrid::price)
      .field("buyBtn", &BikeGrid::buyBtn)
      .field("starBtn", &BikeGrid::starBtn)
      .field("RewardPanel", &BikeGrid::rewardPanel)
      .field("trySkinBtn", &BikeGrid::trySkinBtn)
      .field("buytxt", &BikeGrid::buytxt)
      .method<&BikeGrid::ChoseBike>("ChoseBike")
      .method<&BikeGrid::Buy>("Buy");
  TypeRegistry::component<BikeCarouselFocus>("BikeCarouselFocus")
      .field("carousel", &BikeCarouselFocus::carousel)
      .field("bikeCells", &BikeCarouselFocus::bikeCells);
  // The picture registers itself, because its list of shapes has its own scene format.
  BikePicture::registerType();
  // biketemp is not offered as a field: onEnable overwrites it with the chosen bike. The same
  // holds for currentFrameId of FrameManager below.
  TypeRegistry::component<BikeManager>("BikeManager").field("bikeSkin", &BikeManager::bikeSkin);
  TypeRegistry::component<FrameManager>("FrameManager").field("frameList", &FrameManager::frameList);
  // The colour arrays and bikeSkin are all indexed by bike id - 1, so their scene lists must be in
  // the same bike order: the entry at index 2 belongs to bike 3 in each.
  TypeRegistry::component<SkinManager>("SkinManager")
      .field("characterBody", &SkinManager::characterBody)
      .field("characterHead", &SkinManager::characterHead)
      .field("bikeSkin", &SkinManager::bikeSkin)
      .field("headMesh", &SkinManager::headMesh)
      .field("bodyMesh", &SkinManager::bodyMesh);
  TypeRegistry::component<WheelLook>("WheelLook")
      .field("wheels", &WheelLook::wheels)
      .field("color", &WheelLook::color)
      .field("outlineColor", &WheelLook::outlineColor)
      .field("outlineWidth", &WheelLook::outlineWidth)
      .field("spokeCount", &WheelLook::spokeCount)
      .field("spokeColor", &WheelLook::spokeColor)
      .field("spokeWidth", &WheelLook::spokeWidth);
  TypeRegistry::component<GameBikeManager>("GameBikeManager").field("bikeSkin", &GameBikeManager::bikeSkin);
  // The cell size and spacing given here can be overruled: setUpCarousel takes the grid's own
  // values when those are set. Snap points and the element list are missing because they are
  // rebuilt from the children on awake.
  TypeRegistry::component<ScrollRectSnapController>("ScrollRectSnapController")
      .field("cellSizeX", &ScrollRectSnapController::cellSizeX)
      .field("cellSizeY", &ScrollRectSnapController::cellSizeY)
      .field("spacing", &ScrollRectSnapController::spacing)
      .field("lerpingSpeed", &ScrollRectSnapController::lerpingSpeed)
      .field("focusedElementScale", &ScrollRectSnapController::focusedElementScale)
      .field("unfocusedElementsScale", &ScrollRectSnapController::unfocusedElementsScale)
      .field("horizontalList", &ScrollRectSnapController::horizontalList)
      .field("useButtons", &ScrollRectSnapController::useButtons)
      .field("backwardButton", &ScrollRectSnapController::backwardButton)
      .field("forwardButton", &ScrollRectSnapController::forwardButton)
      .field("useIndicators", &ScrollRectSnapController::useIndicators)
      .field("indicatorStart", &ScrollRectSnapController::indicatorStart)
      .field("indicatorEnd", &ScrollRectSnapController::indicatorEnd)
      .method<&ScrollRectSnapController::BackwardButtonPressed>("BackwardButtonPressed")
      .method<&ScrollRectSnapController::ForwardButtonPressed>("ForwardButtonPressed");
}

}  // namespace

// May be called repeatedly: once the types are present, it returns without registering them twice.
void registerMenuTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "LoadPanel" is gone.
  if (TypeRegistry::find("LoadPanel") != nullptr) return;
  // One lookup guards all three calls, so they belong together: a type registered elsewhere under
  // the name "LoadPanel" would make all of them be skipped.
  registerPanels();
  registerLevelSelection();
  registerShop();
}
