// Scenes by name: each is a build function that creates its objects in creation order. Loading
// is asynchronous: progress climbs to 0.9 and holds there while activation is not allowed; the
// activation, in the next frame's activation phase, first disables and destroys every
// non-persistent object of the old scene, then builds and activates the new one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qf {

class Engine;

// The caller's view of one scene load.
class SceneLoad {
public:
    float Progress() const { return progress; }
    // True once the scene is active, or once a newer load replaced this one before it activated
    // (then WasReplaced is true too and this scene is never built).
    bool IsDone() const { return done; }
    bool WasReplaced() const { return replaced; }
    bool AllowSceneActivation() const { return allowActivation; }
    void SetAllowSceneActivation(bool allow) { allowActivation = allow; }
    const std::string& SceneName() const { return scene; }

private:
    friend class SceneManager;
    std::string scene;
    float progress = 0;
    bool allowActivation = true;
    bool done = false;
    bool replaced = false;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine(engine) {}

    void Register(std::string name, std::function<void()> build);
    bool Has(std::string_view name) const;
    // The registered scenes, by name in alphabetical order.
    std::vector<std::string> Names() const;
    // Starts loading; the returned record reports progress and can hold the activation.
    // Null (with an error line) for an unknown scene. A load still pending is replaced: it is
    // dropped with one warning naming both scenes and reports done.
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    // Loads with activation allowed (the switch happens in the next frame).
    void LoadScene(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene; }
    bool IsLoading() const { return static_cast<bool>(pending); }
    // Called after each activation, with the new scene's name.
    void AddSceneLoadedListener(std::function<void(const std::string&)> listener);

    // Frame phase: advances a pending load and activates it when allowed.
    void Update(float unscaledDeltaTime);
    // Seconds of loading before progress reaches 0.9 (the scenes build instantly; this lets
    // loading bars be seen).
    float loadSeconds = 0.2f;

private:
    void Activate(const std::string& name);
    Engine& engine;
    std::map<std::string, std::function<void()>, std::less<>> registry;
    std::shared_ptr<SceneLoad> pending;
    std::string activeScene;
    std::vector<std::function<void(const std::string&)>> loadedListeners;
};

}  // namespace qf
