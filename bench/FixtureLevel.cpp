/*
 * Builds a throwaway copy of the game's assets with a test yard laid over it, then starts a
 * headless engine on that copy. The constructor does it all in a fixed order: files first, then
 * the assets root, then the engine, its services and the scene. When a crowd is asked for, the
 * level files are rewritten in the copy before anything loads them. The assets root is shared by
 * the whole process, so one fixture should live at a time, and the destructor points it back.
 */
#include "bench/FixtureLevel.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/all/EngineTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataDirectory.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/scenes/GameplayScene.h"

namespace qf::bench {

namespace fs = std::filesystem;

namespace {

// Rewrites the copy of each of the yard's levels so its first wave is `crowd` enemies: the wave's own entries taken in
// turn, each on a spawn point of its own, in rows of 16 a metre and a half apart starting at the
// wave's first spawn point's depth.
void GrowCrowd(const fs::path& yardLevels, const fs::path& into, int crowd) {
    // The yard's folder only supplies the file names; reading and writing happen in the copy, so
    // the fixture itself and the game's other levels stay unchanged.
    for (const auto& entry : fs::directory_iterator(yardLevels)) {
        const fs::path file = into / entry.path().filename();
        nlohmann::json level;
        std::ifstream(file) >> level;
        nlohmann::json& data = level["components"][0]["levelsData"];
        nlohmann::json& wave = data["enemiesData"][0]["waveData"][0];
        const std::string wavePath = wave["wave"];  // "Platform1/Wave1"
        // A copy, because the wave's own list is replaced below while its entries are still the
        // pattern for the crowd.
        const nlohmann::json kinds = wave["enemies"];
        // The slashes make whole names match: "Platform1/" fits "Platform1/Wave1" but not
        // "Platform10/Wave1".
        nlohmann::json* waveObject = nullptr;
        for (auto& platform : level["children"])
            if (wavePath.starts_with(platform["name"].get<std::string>() + "/"))
                for (auto& child : platform["children"])
                    if (wavePath.ends_with("/" + child["name"].get<std::string>())) waveObject = &child;
        // Without a matching wave object there is nowhere to put spawn points, so the file stays
        // as it was copied.
        if (!waveObject) continue;
        nlohmann::json& spawns = (*waveObject)["children"];
        const float firstZ = spawns[0]["position"][2];
        nlohmann::json enemies = nlohmann::json::array();
        for (int i = 0; i < crowd; ++i) {
            const std::string name = "Crowd" + std::to_string(i);
            // Columns run from -11.25 to 11.25, centred on x = 0. Enemy 16 starts the second row:
            // 16 % 16 gives x = -11.25 again and 16 / 16 moves z on by 1.5.
            const float x = -11.25f + 1.5f * float(i % 16), z = firstZ + 1.5f * float(i / 16);
            spawns.push_back({{"name", name}, {"position", {x, 0, z}}});
            nlohmann::json enemy = kinds[size_t(i) % kinds.size()];
            // Ties the enemy to the spawn point just added, such as "Platform1/Wave1/Crowd17".
            enemy["enemiesPositions"] = wavePath + "/" + name;
            enemies.push_back(enemy);
        }
        wave["enemies"] = enemies;
        // The level's count must match the new crowd; EnemiesLeft reports this same field.
        data["numOfEnemies"] = crowd;
        std::ofstream(file) << level.dump(1);
    }
}

}  // namespace

// The process id in the folder name keeps benchmarks running side by side out of each other's
// files.
FixtureLevel::FixtureLevel(const char* yard, int crowd)
    : root(fs::temp_directory_path() / ("quiverfall-" + std::string(yard) + "-bench-" + std::to_string(::getpid()))) {
    PlatformLog::SetEcho(false);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root / "data");
    const fs::path source = Resources::DefaultAssetsRoot();
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(source, root / "assets", options);
    // Copied second with overwriting on, so the yard's files win over the game's files of the same
    // name.
    fs::copy(source.parent_path() / "tests" / "fixtures" / yard, root / "assets", options);
    if (crowd > 0)
        GrowCrowd(source.parent_path() / "tests" / "fixtures" / yard / "LevelsNew", root / "assets" / "LevelsNew",
                  crowd);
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
    // The engine is ended by hand because members are destroyed only after this body, when the
    // folder would already be gone.
    running.reset();
    Resources::SetAssetsRoot(Resources::DefaultAssetsRoot());
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void FixtureLevel::MakeEndless() {
    MakeEnemiesEndless();
    if (auto* hero = quiverfall::PlayerHealthEffects::Instance.Get(); hero && hero->playerHealth) {
        // The maximum rises first, so the value is never set above it.
        hero->playerHealth->SetMaxValue(1e9f);
        hero->playerHealth->SetValue(1e9f);
    }
}

// Reaches only the enemies present at the call; any that spawn later need another one.
void FixtureLevel::MakeEnemiesEndless() {
    for (auto* health : running->FindObjectsOfType<quiverfall::EnemyHealthController>()) health->totalHealth = 1e9f;
}

double FixtureLevel::TouchingPairs() {
    return PhysicsWorld::Of(*running).GetStatistics().touchingPairs;
}

double FixtureLevel::EnemiesLeft() const {
    quiverfall::GameManager* gm = quiverfall::GameManager::instance.Get();
    return gm && gm->levelManager ? gm->levelManager->levelsData.numOfEnemies : -1;
}

}  // namespace qf::bench
