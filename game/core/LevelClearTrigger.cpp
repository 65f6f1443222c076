// Leaving a won level.
#include "game/core/LevelClearTrigger.h"

#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "game/core/EnemyWaveManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/screens/SceneLoader.h"

namespace quiverfall {

void LevelClearTrigger::Reflect(qf::TypeBuilder<LevelClearTrigger>& t) {
    t.Field("playerTarget", &LevelClearTrigger::playerTarget);
}

void LevelClearTrigger::OnTriggerEnter(qf::Collider& other) {
    if (other.gameObject->CompareTag("Player")) Entered();
}

void LevelClearTrigger::Entered() {
    // Without a stored win the next level would be this one again behind a "next level" fade;
    // the exit stays armed for the hero's return after the win.
    if (EnemyWaveManager* waves = GameManager::Waves(); !waves || !waves->WinStored()) return;
    if (LevelManager* level = GameManager::Level()) StartRoutine(level->TriggerWhiteScreen());
    StartRoutine(Exit());
    if (auto* own = GetComponent<qf::BoxCollider>()) own->SetEnabled(false);
}

qf::Routine LevelClearTrigger::Exit() {
    co_await qf::WaitForSeconds(1);
    SceneLoader::_SceneName = std::string(SceneNameText(SceneName::DuskmarchGameplay));
    if (SceneLoader* loader = SceneLoader::Instance.Get())
        loader->Loading();
    else
        qf::Engine::Current().Scenes().LoadScene(SceneNameText(SceneName::Loading));
}

}  // namespace quiverfall
