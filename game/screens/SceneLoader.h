// The scene loader: created in the first scene and kept across every load, it performs the
// asynchronous scene loads with an optional progress bar and holds the name of the scene the
// loading scene opens next.
#pragma once

#include <memory>
#include <string>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/SceneName.h"

namespace quiverfall {

class SceneLoader : public qf::Component {
    QF_COMPONENT(SceneLoader)
public:
    static void Reflect(qf::TypeBuilder<SceneLoader>& t);

    static inline qf::Handle<SceneLoader> Instance;
    // The scene the loading scene opens next; lives as long as the application.
    static inline std::string _SceneName;  // NOLINT(bugprone-reserved-identifier): the game's own name

    SceneName sceneName = SceneName::Splash;  // the last target of the game manager's scene controls
    qf::Handle<qf::Text> progressText;
    qf::Handle<qf::Image> loadingBar;

    bool IsSceneLoading() const { return isSceneLoading; }
    void SetIsSceneLoading(bool value) { isSceneLoading = value; }

    // Loads the scene of that enumeration value; a value outside it is refused with a warning.
    void LoadSceneAsync(SceneName scene);
    // Loads the loading scene, which then opens `_SceneName`.
    void Loading();
    // The way home: the loading scene, which then opens the menu `_SceneName` names.
    void LoadMenu();
    // Loads the gameplay scene directly (the menu's play button; a lost level is played again).
    void LoadGameplay();
    // Loads the menu directly, with the bar, and names it as the loading scene's target.
    void LoadMainMenu();

    // The first loader publishes itself and survives scene loads; a later one removes itself.
    void Awake() override;
    // In the first scene only: time runs, and the menu is loaded.
    void Start() override;

private:
    qf::Routine LoadRoutine(std::string name);
    bool isSceneLoading = false;
};

}  // namespace quiverfall
