// Asynchronous scene loads with the loader's progress bar.
#include "game/screens/SceneLoader.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/CCPAHandler.h"
#include "game/shared/Logger.h"

namespace quiverfall {

// Turns a scene request into a coroutine that loads the scene and switches to it. The named load
// methods all pass through LoadSceneAsync, which maps the enumerator to its text and starts
// LoadRoutine; that routine waits on the splash, fills the bar while activation is held, then
// polls the load each frame. Awake must run before Start, because Start compares itself with the
// Instance that Awake sets.
void SceneLoader::Reflect(qf::TypeBuilder<SceneLoader>& t) {
    t.Field("sceneName", &SceneLoader::sceneName)
        .Field("progressText", &SceneLoader::progressText)
        .Field("loadingBar", &SceneLoader::loadingBar)
        .Method("Loading", &SceneLoader::Loading)
        .Method("LoadMenu", &SceneLoader::LoadMenu)
        .Method("LoadGameplay", &SceneLoader::LoadGameplay)
        .Method("LoadMainMenu", &SceneLoader::LoadMainMenu);
}

void SceneLoader::Awake() {
    if (Instance && Instance.Get() != this) {
        Logger::Log("Object Destroyed");
        qf::Engine::Current().Destroy(gameObject);
        return;
    }
    Instance = this;
    qf::Engine::Current().DontDestroyOnLoad(gameObject);
}

void SceneLoader::LoadSceneAsync(SceneName scene) {
    std::string_view name = SceneNameText(scene);
    if (name.empty()) {
        Logger::LogWarning("Scene not found!");
        return;
    }
    // The name is passed as an owned string kept in the coroutine's frame, because the routine
    // outlives this call.
    StartRoutine(LoadRoutine(std::string(name)));
}

void SceneLoader::Start() {
    // A duplicate that Awake rejected, or a loader first started outside the splash scene, must
    // not force the menu open.
    if (Instance.Get() != this || qf::Engine::Current().Scenes().ActiveSceneName() != SceneNameText(SceneName::Splash))
        return;
    qf::Time::SetTimeScale(1);
    LoadMainMenu();
}

void SceneLoader::LoadMainMenu() {
    _SceneName = std::string(SceneNameText(SceneName::DuskmarchMainMenu));
    LoadSceneAsync(SceneName::DuskmarchMainMenu);
}

void SceneLoader::Loading() {
    LoadSceneAsync(SceneName::Loading);
}
void SceneLoader::LoadMenu() {
    // _SceneName is left as it is here, so it must already name the menu.
    LoadSceneAsync(SceneName::Loading);
}
void SceneLoader::LoadGameplay() {
    LoadSceneAsync(SceneName::DuskmarchGameplay);
}

qf::Routine SceneLoader::LoadRoutine(std::string name) {
    qf::Engine& engine = qf::Engine::Current();
    if (engine.Scenes().ActiveSceneName() == "Splash") {
        co_await qf::WaitForSeconds(2);
        // The splash stays until its consent step is over: leaving earlier would end the step
        // before "CCPA" is stored, and consent would be asked at every launch.
        if (!CCPAHandler::ConsentStepDone()) co_await qf::WaitUntil([] { return CCPAHandler::ConsentStepDone(); });
    }
    std::shared_ptr<qf::SceneLoad> load = engine.Scenes().LoadSceneAsync(name);
    if (!load) co_return;
    load->SetAllowSceneActivation(false);
    // Set only once a load exists, so a refused one leaves the flag false.
    isSceneLoading = true;
    if (progressText && loadingBar) {
        // The bar runs to full in at most twenty frames, whatever the real progress.
        while (loadingBar && loadingBar->FillAmount() < 1) {
            loadingBar->SetFillAmount(loadingBar->FillAmount() + 0.05f);
            // Rounding before the cast makes a fill of 0.3499 read 35%, where the cast alone would
            // give 34%.
            if (progressText)
                progressText->text =
                    std::to_string(static_cast<int>(std::nearbyint(loadingBar->FillAmount() * 100))) + "%";
            co_await qf::WaitForSeconds(0.000002);
        }
    }
    while (true) {
        if (load->IsDone()) {
            if (!load->AllowSceneActivation()) load->SetAllowSceneActivation(true);
            isSceneLoading = false;
            co_return;
        }
        // Reached only after the bar has run, so a fast load cannot cut the bar short.
        if (load->Progress() >= 0.9f) load->SetAllowSceneActivation(true);
        co_await qf::NextFrame();
    }
}

}  // namespace quiverfall
