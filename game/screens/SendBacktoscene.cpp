// The loading scene: 1 s, then between levels an interstitial and 2 s more, then the next scene.
#include "game/screens/SendBacktoscene.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/MediationHandler.h"
#include "game/screens/SceneLoader.h"
#include "game/shared/Constant.h"
#include "game/shared/Logger.h"

namespace quiverfall {

void SendBacktoscene::Reflect(qf::TypeBuilder<SendBacktoscene>& t) {
    t.Field("fakeLoading", &SendBacktoscene::fakeLoading);
}

void SendBacktoscene::Start() {
    StartRoutine(SendBack());
}

qf::Routine SendBacktoscene::SendBack() {
    qf::Engine& engine = qf::Engine::Current();
    qf::Time::SetTimeScale(1);
    Logger::Log(SceneLoader::_SceneName);
    // A process started here (a restart in a fresh run) has no target: the menu, not a hang.
    if (SceneLoader::_SceneName.empty() || !engine.Scenes().Has(SceneLoader::_SceneName)) {
        qf::PlatformLog::Error("Loading: no scene \"" + SceneLoader::_SceneName + "\" to open; opening the menu");
        SceneLoader::_SceneName = std::string(SceneNameText(SceneName::DuskmarchMainMenu));
    }
    if (fakeLoading) fakeLoading->SetActive(true);
    co_await qf::WaitForSeconds(1);
    if (SceneLoader::_SceneName == SceneNameText(SceneName::DuskmarchGameplay)) {
        // Between levels, from the level of index 2 on.
        if (Constant::currentLevel > 1)
            if (MediationHandler* ads = MediationHandler::Instance.Get()) ads->ShowInterstitial({});
        co_await qf::WaitForSeconds(2);
    }
    engine.Scenes().LoadSceneAsync(SceneLoader::_SceneName);
}

}  // namespace quiverfall
