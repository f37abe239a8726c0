/*
 * Binds the level's C++ classes to the names that scene data uses for them. Each helper makes
 * fluent calls on TypeRegistry that give a type's name, then its fields and callable methods as
 * pairs of string and member pointer. registerLevelTypes, the entry point, runs the helpers
 * together, and the registry itself holds the only state, so whether the work is done is read from
 * there. The strings are independent of the C++ identifiers: a renamed member still compiles with
 * its old string, while a changed string no longer matches existing data.
 */
#include "game/level/level_types.h"

#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "engine/ui/graphic.h"
#include "game/level/control_buttons_fade.h"
#include "game/level/finish_panel.h"
#include "game/level/game_over_panel.h"
#include "game/level/input_panel.h"
#include "game/level/level_scenes.h"
#include "game/level/level_triggers.h"
#include "game/level/result_animations.h"
#include "game/level/speed_up_btn.h"
#include "game/level/stop_panel.h"
#include "game/level/time_over_panel.h"
#include "game/level/ui_manager.h"
#include "game/riding/bike_and_character.h"

namespace {

// Two public members of UIManager are not listed, because the class fills them itself: start finds
// bikeAndCharacter by object name and resets isTimeOverPanelShow.
void registerController() {
  TypeRegistry::component<UIManager>("UIManager")
      .field("loseAni", &UIManager::loseAni)
      .field("winAni", &UIManager::winAni)
      .field("inputPanel", &UIManager::inputPanel)
      .field("timeOverPanel", &UIManager::timeOverPanel)
      .field("leveltxt", &UIManager::leveltxt)
      .field("gameOverPanel", &UIManager::gameOverPanel)
      .field("watchVideoSuccessMsg", &UIManager::watchVideoSuccessMsg)
      .field("watchVideoFailMsg", &UIManager::watchVideoFailMsg)
      .method<&UIManager::Restart>("Restart")
      .method<&UIManager::NextLevel>("NextLevel")
      .method<&UIManager::Continue>("Continue")
      .method<&UIManager::AddTime>("AddTime");
  // StopTime is listed by name although Show also schedules it by member pointer; the two ways of
  // calling it do not depend on each other.
  TypeRegistry::component<TimeOverPanel>("TimeOverPanel")
      .field("uiManager", &TimeOverPanel::uiManager)
      .field("bk", &TimeOverPanel::bk)
      .field("watchVideoFailMsg", &TimeOverPanel::watchVideoFailMsg)
      .field("watchVideoSuccessMsg", &TimeOverPanel::watchVideoSuccessMsg)
      .method<&TimeOverPanel::Show>("Show")
      .method<&TimeOverPanel::StopTime>("StopTime")
      .method<&TimeOverPanel::WatchVideoToContinue>("WatchVideoToContinue");
}

void registerControls() {
  TypeRegistry::component<InputPanel>("InputPanel")
      .field("stopPanel", &InputPanel::stopPanel)
      .field("secondTxt", &InputPanel::secondTxt)
      .field("msecondTxt", &InputPanel::msecondTxt)
      .method<&InputPanel::ShowAd>("ShowAd")
      .method<&InputPanel::HideAd>("HideAd")
      .method<&InputPanel::StopBtnClick>("StopBtnClick");
  // Adds no fields of its own. The base is given twice, as a C++ type and as a string, and the
  // string has to equal the name registered in the statement above.
  TypeRegistry::component<InputPanelSevenTeen>("InputPanelSevenTeen").base<InputPanel>("InputPanel");
  // moveEnum decides which control flag the button drives; its initial value in the class is
  // EnumisBraking, so a button that is given no other value acts as a brake.
  TypeRegistry::component<SpeedUpBtn>("SpeedUpBtn")
      .field("moveEnum", &SpeedUpBtn::moveEnum)
      .field("guidePanel", &SpeedUpBtn::guidePanel);
  // FadedOpacity and FadeSeconds begin with a capital here, unlike the two lists before them; the
  // strings follow the members' own spelling.
  TypeRegistry::component<ControlButtonsFade>("ControlButtonsFade")
      .field("buttons", &ControlButtonsFade::buttons)
      .field("guides", &ControlButtonsFade::guides)
      .field("FadedOpacity", &ControlButtonsFade::FadedOpacity)
      .field("FadeSeconds", &ControlButtonsFade::FadeSeconds);
}

void registerScenes() {
  // Registered through asset, where the other types of this set go through component: LevelScenes
  // is a data object, not a behaviour attached to a game object.
  TypeRegistry::asset<LevelScenes>("LevelScenes")
      .field("levelTemplate", &LevelScenes::levelTemplate)
      .field("longTemplate", &LevelScenes::longTemplate)
      .field("longLevels", &LevelScenes::longLevels);
}

void registerTriggers() {
  // No fields or methods to bind, yet the name must still be registered for scene data to refer to
  // the type. CheckFrame below is the same case.
  TypeRegistry::component<Finish>("Finish");
  TypeRegistry::component<ChangePoint>("ChangePoint")
      .field("collider2DGeneratorHill", &ChangePoint::collider2DGeneratorHill)
      .field("collider2DGeneratorPo", &ChangePoint::collider2DGeneratorPo)
      .method<&ChangePoint::Show>("Show");
  // Shares only the Hill reference with ChangePoint: it has neither the Po reference nor a Show
  // entry, so data written for one type does not fit the other.
  TypeRegistry::component<ChangePointTwo>("ChangePointTwo")
      .field("collider2DGeneratorHill", &ChangePointTwo::collider2DGeneratorHill);
  TypeRegistry::component<MovePass>("MovePass").field("passroad", &MovePass::passroad).field("speed", &MovePass::speed);
  // The field is "GuidePanel" with a capital G, while SpeedUpBtn registers "guidePanel"; the two
  // strings are not interchangeable.
  TypeRegistry::component<GuidePoint>("GuidePoint").field("GuidePanel", &GuidePoint::GuidePanel);
  TypeRegistry::component<CheckFrame>("CheckFrame");
  TypeRegistry::component<DeadlyArea>("DeadlyArea")
      .field("bikeAndCharacter", &DeadlyArea::bikeAndCharacter)
      .method<&DeadlyArea::PlayFailSound>("PlayFailSound");
}

void registerScreens() {
  TypeRegistry::component<WinAni>("WinAni")
      .field("bk", &WinAni::bk)
      .field("finishPanel", &WinAni::finishPanel)
      .field("losePanel", &WinAni::losePanel)
      .method<&WinAni::Show>("Show")
      .method<&WinAni::ShowFinishPanel>("ShowFinishPanel");
  // There is no Show entry because this animation starts from onEnable, when its object is
  // activated.
  TypeRegistry::component<LoseAni>("LoseAni")
      .field("failImg", &LoseAni::failImg)
      .field("gameOverPanel", &LoseAni::gameOverPanel)
      .method<&LoseAni::Close>("Close");
  // Names are scoped to their type: "bk" and "leveltxt" also occur under other types, and each
  // entry points at the member of its own class.
  TypeRegistry::component<FinishPanel>("FinishPanel")
      .field("cointxt", &FinishPanel::cointxt)
      .field("rewardPanel", &FinishPanel::rewardPanel)
      .field("starList", &FinishPanel::starList)
      .field("timetxt", &FinishPanel::timetxt)
      .field("leveltxt", &FinishPanel::leveltxt)
      .field("sumtxt", &FinishPanel::sumtxt)
      .field("bk", &FinishPanel::bk)
      .field("coverPanel", &FinishPanel::coverPanel)
      .field("countTime", &FinishPanel::countTime)
      .field("watchVideoSuccessMsg", &FinishPanel::watchVideoSuccessMsg)
      .field("watchVideoFailMsg", &FinishPanel::watchVideoFailMsg)
      .field("nextBtn", &FinishPanel::nextBtn)
      .method<&FinishPanel::Show>("Show")
      .method<&FinishPanel::ShowAd>("ShowAd")
      .method<&FinishPanel::RewardBtn>("RewardBtn")
      .method<&FinishPanel::DoubleCoin>("DoubleCoin");
  TypeRegistry::component<GameOverPanel>("GameOverPanel")
      .field("cointxt", &GameOverPanel::cointxt)
      .field("rewardPanel", &GameOverPanel::rewardPanel)
      .field("finishPanel", &GameOverPanel::finishPanel)
      .field("bk", &GameOverPanel::bk)
      .field("coverPanel", &GameOverPanel::coverPanel)
      .method<&GameOverPanel::Show>("Show")
      .method<&GameOverPanel::ShowAd>("ShowAd")
      .method<&GameOverPanel::Close>("Close")
      .method<&GameOverPanel::RewardBtn>("RewardBtn");
  // "showAD" keeps the spelling of the StopPanel member and differs in case from the "ShowAd" of
  // the other panels.
  TypeRegistry::component<StopPanel>("StopPanel")
      .field("soundBanned", &StopPanel::soundBanned)
      .field("musicBanned", &StopPanel::musicBanned)
      .field("bk", &StopPanel::bk)
      .method<&StopPanel::Show>("Show")
      .method<&StopPanel::showAD>("showAD")
      .method<&StopPanel::StopTime>("StopTime")
      .method<&StopPanel::Close>("Close")
      .method<&StopPanel::SoundBtnClick>("SoundBtnClick")
      .method<&StopPanel::MusicBtnClick>("MusicBtnClick")
      .method<&StopPanel::HomeBtn>("HomeBtn")
      .method<&StopPanel::HideAd>("HideAd");
}

}  // namespace

// UIManager stands for the whole set, since the helpers run together. A repeated call returns at
// once; registering UIManager somewhere else first would make this function skip all the other
// types.
void registerLevelTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "UIManager" is gone.
  if (TypeRegistry::find("UIManager") != nullptr) return;
  registerController();
  registerControls();
  registerTriggers();
  registerScreens();
  registerScenes();
}
