// Scene registry and asynchronous loading with held activation.
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qf {

void SceneManager::Register(std::string name, std::function<void()> build) {
    // Registering a name again replaces its build function, even for a load already pending,
    // because Activate looks it up by name.
    registry[std::move(name)] = std::move(build);
}

bool SceneManager::Has(std::string_view name) const {
    return registry.find(name) != registry.end();
}

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, build] : registry) names.push_back(name);
    return names;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    // Checked before pending is touched, so an unknown name leaves a load in progress alone.
    if (!Has(name)) {
        PlatformLog::Error("scene \"" + std::string(name) + "\" is not registered");
        return nullptr;
    }
    // A newer load replaces one still pending, which ends here: whoever waits on it sees it done.
    if (pending) {
        PlatformLog::Warning("scene load of \"" + pending->scene + "\" replaced by a load of \"" + std::string(name) +
                             "\" before it activated");
        pending->done = true;
        pending->replaced = true;
    }
    pending = std::make_shared<SceneLoad>();
    pending->scene = std::string(name);
    return pending;
}

void SceneManager::LoadScene(std::string_view name) {
    // Starting at 0.9 skips the loadSeconds climb, so the next Update activates the scene.
    if (auto load = LoadSceneAsync(name)) load->progress = 0.9f;
}

void SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    loadedListeners.push_back(std::move(listener));
}

void SceneManager::Update(float unscaledDeltaTime) {
    if (!pending) return;
    auto load = pending;
    // With loadSeconds 0.2 and a frame of 0.1 s, the rate is 0.45 and two updates reach 0.9. Zero
    // or negative loadSeconds gets there in one.
    float rate = loadSeconds > 0 ? unscaledDeltaTime / loadSeconds * 0.9f : 0.9f;
    load->progress = std::min(0.9f, load->progress + rate);
    if (load->progress < 0.9f || !load->allowActivation) return;
    // Cleared before activating, so a load requested by a build function or listener becomes the
    // new pending one instead of being wiped afterwards. The local load keeps this record alive.
    pending.reset();
    Activate(load->scene);
    // Set after Activate returns, so listeners still see this load at 0.9 and not done.
    load->progress = 1;
    load->done = true;
}

void SceneManager::Activate(const std::string& name) {
    engine.DestroyScene();
    activeScene = name;
    engine.BeginBuild();
    // at() would throw for a missing name, but LoadSceneAsync admits registered names only and
    // entries are never removed.
    registry.at(name)();
    engine.EndBuild();
    engine.NotifySceneActivated();
    for (auto& l : loadedListeners) l(name);
}

}  // namespace qf
