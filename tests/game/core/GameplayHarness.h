// A gameplay scene on the headless engine: a fresh preference store, the fixture levels as the
// assets, the analytics stand-in in memory, and helpers to kill enemies and read what the level
// reported.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/platform/PreferenceStore.h"
#include "game/ads/MediationHandler.h"
#include "game/core/EnemyWaveManager.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelTemplates.h"
#include "game/core/PlateformController.h"
#include "game/core/PlayerPrefManager.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/ProjectileEnemiesBase.h"
#include "game/player/PlayerAbilities.h"
#include "game/player/PlayerController.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/GameplayTypes.h"
#include "game/screens/HudManager.h"
#include "game/screens/SceneLoader.h"
#include "game/shared/Constant.h"
#include "sdk/analytics/AnalyticsService.h"
#include "tests/game/FakeAds.h"
#include "tests/game/FixtureThrower.h"
#include "tests/game/GameTest.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::testing {

class GameplayTest : public GameTest {
protected:
    void SetUp() override {
        qf::Resources::SetAssetsRoot(qf::testing::FixturesDir() / "levels");
        RegisterGameplayTypes();
        qf::ComponentTypes::Register<TestThrower>();
        engine->Scenes().loadSeconds = 0;
        engine->Scenes().Register("DuskmarchGameplay", [this] {
            ++loads;
            BuildGameplayScene(sceneStages);
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
    }

    static std::vector<LevelLoader> Stages() {
        return {{"Meadow", {"Meadow1", "Meadow2", "Meadow3"}}, {"Hill", {"Hill1", "Hill2"}}};
    }
    // The gameplay scene as a load builds it; nothing has run its first frame yet.
    GameManager* Build(std::vector<LevelLoader> stages = Stages()) {
        engine->BeginBuild();
        BuildGameplayScene(std::move(stages));
        engine->EndBuild();
        return GameManager::instance.Get();
    }
    // A scene playing the one named level.
    GameManager* BuildLevel(const std::string& level) { return Build({{"Solo", {level}}}); }
    // The flow fixtures (Meadow, Hill, Abilities) count one enemy that never wakes, as a level
    // must have one; a test that plays their win takes it off the count first.
    void EnemiesGone() { Level().levelsData.numOfEnemies = 0; }
    // A load of the gameplay scene, as the exit or a restart starts it; returns once the new
    // scene has had its first frame.
    GameManager* Load(std::vector<LevelLoader> stages = Stages()) {
        sceneStages = std::move(stages);
        int before = loads;
        engine->Scenes().LoadScene("DuskmarchGameplay");
        engine->StepUntil([&] { return loads > before; }, 5);
        return GameManager::instance.Get();
    }

    qf::PreferenceStore& Store() { return qf::PreferenceStore::Instance(); }
    PlayerPrefManager& Prefs() { return *GameManager::instance->playerPrefManager; }
    LevelManager& Level() { return *GameManager::instance->levelManager; }
    HudManager& Hud() { return *GameManager::instance->hudManager; }
    EventHandler& Hub() { return *EventHandler::Instance; }
    qf::sdk::AnalyticsService& Events() { return qf::sdk::AnalyticsService::Of(*engine); }
    size_t DesignEvents(const std::string& id) { return Events().Count("design", id); }
    PlateformController& Watcher(size_t i = 0) { return *Level().currentPlatform[i]; }

    // The enemies spawned under a wave container, in spawn order.
    std::vector<qf::GameObject*> EnemiesIn(qf::GameObject* container) {
        std::vector<qf::GameObject*> found;
        for (EnemyHealthController* h : container->GetComponentsInChildren<EnemyHealthController>(true))
            found.push_back(h->gameObject);
        return found;
    }
    // What an enemy's death does as far as the level sees it: dead, untagged, the death raised.
    void Kill(qf::GameObject* enemy) {
        enemy->GetComponent<EnemyHealthController>()->isDead = true;
        enemy->tag = "Untagged";
        Hub().OnDeathInvoke();
    }
    // Puts every spawned, active enemy of the level on watcher `i`.
    void StandOn(size_t i, qf::GameObject* container) {
        for (qf::GameObject* e : EnemiesIn(container))
            if (e->ActiveInHierarchy()) Watcher(i).Add(*e);
    }

    std::vector<LevelLoader> sceneStages = Stages();
    int loads = 0;  // builds of the gameplay scene by the scene manager
};

}  // namespace quiverfall::testing
