// The fields and methods of the screens' components (HUD, loader, revive panel, coins), by the
// names scenes and templates use.
#include "game/screens/ScreenTypes.h"

#include "engine/content/Content.h"
#include "game/screens/HudManager.h"
#include "game/screens/LerpToTarget.h"
#include "game/screens/ReviveScript.h"
#include "game/screens/SceneLoader.h"

namespace quiverfall {

void HudManager::Reflect(qf::TypeBuilder<HudManager>& t) {
    t.Field("joySticks", &HudManager::joySticks)
        .Field("hudPannel", &HudManager::hudPannel)
        .Field("tutorialCanvas", &HudManager::tutorialCanvas)
        .Field("youMeetAngel", &HudManager::youMeetAngel)
        .Field("whiteScreen", &HudManager::whiteScreen)
        .Field("playButton", &HudManager::playButton)
        .Field("coinContaer", &HudManager::coinContaer)
        .Field("cointext", &HudManager::cointext)
        .Field("coinsText", &HudManager::coinsText)
        .Field("particleImage", &HudManager::particleImage)
        .Method("ToggleUI", &HudManager::ToggleUI);
}

void SceneLoader::Reflect(qf::TypeBuilder<SceneLoader>& t) {
    t.Field("sceneName", &SceneLoader::sceneName)
        .Field("progressText", &SceneLoader::progressText)
        .Field("loadingBar", &SceneLoader::loadingBar)
        .Method("Loading", &SceneLoader::Loading);
}

void ReviveScript::Reflect(qf::TypeBuilder<ReviveScript>& t) {
    t.Field("reviveFiller", &ReviveScript::reviveFiller)
        .Field("numberTxt", &ReviveScript::numberTxt)
        .Field("countDown", &ReviveScript::countDown)
        .Field("fillerValue", &ReviveScript::fillerValue)
        .Field("revivePannel", &ReviveScript::revivePannel)
        .Field("noAdsAvaiableText", &ReviveScript::noAdsAvaiableText);
}

void LerpToTarget::Reflect(qf::TypeBuilder<LerpToTarget>& t) {
    t.Field("waitTime", &LerpToTarget::waitTime)
        .Field("lerpOffset", &LerpToTarget::lerpOffset)
        .Field("playerLerpOffset", &LerpToTarget::playerLerpOffset)
        .Field("lerpCurve", &LerpToTarget::lerpCurve)
        .Field("playerLerpCurve", &LerpToTarget::playerLerpCurve)
        .Field("transformLerp", &LerpToTarget::transformLerp)
        .Field("target", &LerpToTarget::target)
        .Field("parentObj", &LerpToTarget::parentObj);
}

void RegisterScreenTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<HudManager>();
    ComponentTypes::Register<SceneLoader>();
    ComponentTypes::Register<ReviveScript>();
    ComponentTypes::Register<LerpToTarget>();
}

}  // namespace quiverfall
