// The fields and methods of the screens' components (HUD, loader, revive panel, coins), by the
// names scenes and templates use.
#include "game/screens/ScreenTypes.h"

#include "engine/content/Content.h"
#include "game/screens/CoinBurst.h"
#include "game/screens/CoinsManager.h"
#include "game/screens/HealthBarHandler.h"
#include "game/screens/HudManager.h"
#include "game/screens/LerpToTarget.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ReviveScript.h"
#include "game/screens/SceneLoader.h"
#include "game/screens/SendBacktoscene.h"
#include "game/screens/SoundManager.h"
#include "game/screens/TutorialManager.h"
#include "game/screens/WorldToCanvasPosition.h"

namespace quiverfall {

void HudManager::Reflect(qf::TypeBuilder<HudManager>& t) {
    t.Field("joySticks", &HudManager::joySticks)
        .Field("levelFailedPannel", &HudManager::levelFailedPannel)
        .Field("levelClearedPannel", &HudManager::levelClearedPannel)
        .Field("levelPausePannel", &HudManager::levelPausePannel)
        .Field("levelStartFadePannel", &HudManager::levelStartFadePannel)
        .Field("hudPannel", &HudManager::hudPannel)
        .Field("youMeetAngel", &HudManager::youMeetAngel)
        .Field("tutorialCanvas", &HudManager::tutorialCanvas)
        .Field("fakeLoading", &HudManager::fakeLoading)
        .Field("whiteScreen", &HudManager::whiteScreen)
        .Field("playButton", &HudManager::playButton)
        .Field("pauseButton", &HudManager::pauseButton)
        .Field("resume", &HudManager::resume)
        .Field("backGameOver", &HudManager::backGameOver)
        .Field("returnHome", &HudManager::returnHome)
        .Field("play", &HudManager::play)
        .Field("menuButtonPlayScreen", &HudManager::menuButtonPlayScreen)
        .Field("settingMenu", &HudManager::settingMenu)
        .Field("angelAttackPower", &HudManager::angelAttackPower)
        .Field("angelHealPower", &HudManager::angelHealPower)
        .Field("confirmRevive", &HudManager::confirmRevive)
        .Field("exitRevive", &HudManager::exitRevive)
        .Field("pauseHome", &HudManager::pauseHome)
        .Field("pauseSound", &HudManager::pauseSound)
        .Field("pauseMusic", &HudManager::pauseMusic)
        .Field("pauseCoin", &HudManager::pauseCoin)
        .Field("returnToHomeCancle", &HudManager::returnToHomeCancle)
        .Field("returnToHomeConfirm", &HudManager::returnToHomeConfirm)
        .Field("HUD_Canvas", &HudManager::HUD_Canvas)
        .Field("musicMute", &HudManager::musicMute)
        .Field("musicPlay", &HudManager::musicPlay)
        .Field("effectsMute", &HudManager::effectsMute)
        .Field("effectsPlay", &HudManager::effectsPlay)
        .Field("music", &HudManager::music)
        .Field("effects", &HudManager::effects)
        .Field("stageText", &HudManager::stageText)
        .Field("levelText", &HudManager::levelText)
        .Field("fillBar", &HudManager::fillBar)
        .Field("coinContaer", &HudManager::coinContaer)
        .Field("cointext", &HudManager::cointext)
        .Field("coinsText", &HudManager::coinsText)
        .Field("particleImage", &HudManager::particleImage)
        .Field("coinImage", &HudManager::coinImage)
        .Method("ToggleUI", &HudManager::ToggleUI)
        .Method("OnStart", &HudManager::OnStart)
        .Method("OnLevelFailed", &HudManager::OnLevelFailed)
        .Method("OnlevelClear", &HudManager::OnlevelClear)
        .Method("OnlevelPause", &HudManager::OnlevelPause)
        .Method("OnLevelResume", &HudManager::OnLevelResume)
        .Method("Back", &HudManager::Back)
        .Method("Home", &HudManager::Home)
        .Method("PlayEvent", &HudManager::PlayEvent);
}

void TutorialManager::Reflect(qf::TypeBuilder<TutorialManager>& t) {
    t.Field("tutorialCanvas", &TutorialManager::tutorialCanvas)
        .Field("textPannel", &TutorialManager::textPannel)
        .Field("hand", &TutorialManager::hand)
        .Field("killTheEnemy", &TutorialManager::killTheEnemy)
        .Method("Tutorial", &TutorialManager::Tutorial)
        .Method("clear", &TutorialManager::clear);
}

void WorldToCanvasPosition::Reflect(qf::TypeBuilder<WorldToCanvasPosition>& t) {
    t.Field("targetObject", &WorldToCanvasPosition::targetObject)
        .Field("canvasRect", &WorldToCanvasPosition::canvasRect)
        .Field("uiElementRect", &WorldToCanvasPosition::uiElementRect);
}

void SceneLoader::Reflect(qf::TypeBuilder<SceneLoader>& t) {
    t.Field("sceneName", &SceneLoader::sceneName)
        .Field("progressText", &SceneLoader::progressText)
        .Field("loadingBar", &SceneLoader::loadingBar)
        .Method("Loading", &SceneLoader::Loading)
        .Method("LoadMenu", &SceneLoader::LoadMenu)
        .Method("LoadGameplay", &SceneLoader::LoadGameplay)
        .Method("LoadMainMenu", &SceneLoader::LoadMainMenu);
}

void SendBacktoscene::Reflect(qf::TypeBuilder<SendBacktoscene>& t) {
    t.Field("fakeLoading", &SendBacktoscene::fakeLoading);
}

void MainMenu::Reflect(qf::TypeBuilder<MainMenu>& t) {
    t.Field("Play", &MainMenu::Play)
        .Field("fakeLoading", &MainMenu::fakeLoading)
        .Field("mainMenu", &MainMenu::mainMenu)
        .Field("settingMenu", &MainMenu::settingMenu)
        .Field("sfxText", &MainMenu::sfxText)
        .Field("MusicText", &MainMenu::MusicText)
        .Field("sfxSwitch", &MainMenu::sfxSwitch)
        .Field("musicSwitch", &MainMenu::musicSwitch)
        .Field("switchOnColor", &MainMenu::switchOnColor)
        .Field("switchOffColor", &MainMenu::switchOffColor)
        .Field("allAudioSource", &MainMenu::allAudioSource)
        .Field("allAudioMusic", &MainMenu::allAudioMusic)
        .Field("privacyPolicyUrl", &MainMenu::privacyPolicyUrl)
        .Method("PlayEvent", &MainMenu::PlayEvent)
        .Method("SFXToggle", &MainMenu::SFXToggle)
        .Method("MusicToggle", &MainMenu::MusicToggle)
        .Method("PrivacyPolicyButton", &MainMenu::PrivacyPolicyButton)
        .Method("WithDrawConsent", &MainMenu::WithDrawConsent)
        .Method("ConsentStatus", &MainMenu::ConsentStatus);
}

void ReviveScript::Reflect(qf::TypeBuilder<ReviveScript>& t) {
    t.Field("reviveFiller", &ReviveScript::reviveFiller)
        .Field("numberTxt", &ReviveScript::numberTxt)
        .Field("countDown", &ReviveScript::countDown)
        .Field("fillerValue", &ReviveScript::fillerValue)
        .Field("revivePannel", &ReviveScript::revivePannel)
        .Field("noAdsAvaiableText", &ReviveScript::noAdsAvaiableText)
        .Field("confirmRevive", &ReviveScript::confirmRevive)
        .Field("exitRevive", &ReviveScript::exitRevive)
        .Method("WatchRadForRevive", &ReviveScript::WatchRadForRevive)
        .Method("ContinueLevelFail", &ReviveScript::ContinueLevelFail)
        .Method("Revive", &ReviveScript::Revive);
}

void LerpToTarget::Reflect(qf::TypeBuilder<LerpToTarget>& t) {
    t.Field("waitTime", &LerpToTarget::waitTime)
        .Field("lerpOffset", &LerpToTarget::lerpOffset)
        .Field("playerLerpOffset", &LerpToTarget::playerLerpOffset)
        .Field("lerpCurve", &LerpToTarget::lerpCurve)
        .Field("playerLerpCurve", &LerpToTarget::playerLerpCurve)
        .Field("transformLerp", &LerpToTarget::transformLerp)
        .Field("target", &LerpToTarget::target)
        .Field("targets", &LerpToTarget::targets)
        .Field("canLerp", &LerpToTarget::canLerp)
        .Field("parentObj", &LerpToTarget::parentObj);
}

void RegisterScreenTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<HudManager>();
    ComponentTypes::Register<TutorialManager>();
    ComponentTypes::Register<WorldToCanvasPosition>();
    ComponentTypes::Register<SceneLoader>();
    ComponentTypes::Register<SendBacktoscene>();
    ComponentTypes::Register<MainMenu>();
    ComponentTypes::Register<ReviveScript>();
    ComponentTypes::Register<LerpToTarget>();
    ComponentTypes::Register<HealthBarHandler>();
    ComponentTypes::Register<CoinsManager>();
    ComponentTypes::Register<CoinBurst>();
    ComponentTypes::Register<SoundManager>();
}

}  // namespace quiverfall
