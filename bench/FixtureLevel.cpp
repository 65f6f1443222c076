/*
 * Prepares a level on disk and then in memory: the constructor builds a private asset folder,
 * points the static resource root and data directory into it, and only then sets up the engine and
 * loads the gameplay scene. The destructor drops the engine first, then resets the asset root and
 * deletes the folder. The remaining methods reach the level through the game's singletons or an
 * object search.
 */
#include "bench/FixtureLevel.h"

#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/all/EngineTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DataDirectory.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/scenes/GameplayScene.h"

namespace qf::bench {

namespace fs = std::filesystem;

FixtureLevel::FixtureLevel(const char* yard)
    : root(fs::temp_directory_path() / ("quiverfall-" + std::string(yard) + "-bench-" + std::to_string(::getpid()))) {
    PlatformLog::SetEcho(false);
    // Clearing leftovers may fail quietly through this error code; the copies below take none, so
    // a failed copy throws.
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root / "data");
    const fs::path source = Resources::DefaultAssetsRoot();
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(source, root / "assets", options);
    // Copied second with overwriting on, so a yard file replaces the game's file at the same
    // relative path.
    fs::copy(source.parent_path() / "tests" / "fixtures" / yard, root / "assets", options);
    Resources::SetAssetsRoot(root / "assets");

    running.emplace();
    RegisterEngineTypes();
    DataDirectory::Use(root / "data");
    AudioSystem::Install(*running, AudioOutput::Silent);
    Random::Seed(7);
    quiverfall::RegisterGameScenes(*running);
    quiverfall::SetStartLevel(0, 0);
    running->Scenes().LoadScene("DuskmarchGameplay");
}

FixtureLevel::~FixtureLevel() {
    // Emptied by hand because members are destroyed only after this body, when the folder would
    // already be gone.
    running.reset();
    Resources::SetAssetsRoot(Resources::DefaultAssetsRoot());
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void FixtureLevel::MakeEndless() {
    MakeEnemiesEndless();
    if (auto* hero = quiverfall::PlayerHealthEffects::Instance.Get(); hero && hero->playerHealth) {
        hero->playerHealth->SetMaxValue(1e9f);
        hero->playerHealth->SetValue(1e9f);
    }
}

void FixtureLevel::MakeEnemiesEndless() {
    for (auto* health : running->FindObjectsOfType<quiverfall::EnemyHealthController>()) health->totalHealth = 1e9f;
}

double FixtureLevel::EnemiesLeft() const {
    quiverfall::GameManager* gm = quiverfall::GameManager::instance.Get();
    return gm && gm->levelManager ? gm->levelManager->levelsData.numOfEnemies : -1;
}

}  // namespace qf::bench
