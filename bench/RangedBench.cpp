// A whole headless frame of the game in its heaviest ranged fight: the ranged yard (three goblins,
// two heavy throwers and a fire-ball boss walking its waypoints on one platform) with the hero
// shooting and all six throwing at it, made endless by health no hit can use up. Time and heap
// allocations per frame, to be read against BM_Physics_StepHeavyLevel of the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>
#include <system_error>
#include <unistd.h>

#include "bench/AllocationCounter.h"
#include "engine/all/EngineTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DataDirectory.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/ProjectileEnemiesBase.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/scenes/GameplayScene.h"

namespace qf::bench {
namespace {

namespace fs = std::filesystem;

// The game's assets with the ranged yard of the test fixtures laid over them.
fs::path RangedAssets(const fs::path& root) {
    const fs::path source = Resources::DefaultAssetsRoot();
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(source, root / "assets", options);
    fs::copy(source.parent_path() / "tests" / "fixtures" / "ranged", root / "assets", options);
    return root / "assets";
}

void BM_Game_RangedLevelFrame(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    const fs::path root = fs::temp_directory_path() / ("quiverfall-ranged-bench-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root / "data");
    Resources::SetAssetsRoot(RangedAssets(root));
    {
        Engine engine;
        RegisterEngineTypes();
        DataDirectory::Use(root / "data");
        AudioSystem::Install(engine, AudioOutput::Silent);
        Random::Seed(7);
        quiverfall::RegisterGameScenes(engine);
        quiverfall::SetStartLevel(0, 0);
        engine.Scenes().LoadScene("DuskmarchGameplay");
        auto frame = [&] { engine.RunFrame(1.0f / 60); };
        // The enemies come at 1.5 s and take their level's health 1 s later; their cycles start
        // 2 s after they came.
        for (int i = 0; i < 60 * 3; ++i) frame();
        for (auto* health : engine.FindObjectsOfType<quiverfall::EnemyHealthController>()) health->totalHealth = 1e9f;
        if (auto* hero = quiverfall::PlayerHealthEffects::Instance.Get(); hero && hero->playerHealth) {
            hero->playerHealth->SetMaxValue(1e9f);
            hero->playerHealth->SetValue(1e9f);
        }
        // Past every first throw, hit and marker, pool and list growth; the level's health has
        // reached every enemy by now, so theirs is made endless again.
        for (int i = 0; i < 60 * 10; ++i) frame();
        for (auto* health : engine.FindObjectsOfType<quiverfall::EnemyHealthController>()) health->totalHealth = 1e9f;
        // Throws during the measured frames: every launch moves a pool's cursor.
        int64_t launches = 0;
        std::vector<quiverfall::ProjectileEnemiesBase*> throwers;
        for (auto* t : engine.FindObjectsOfType<quiverfall::ProjectileEnemiesBase>()) throwers.push_back(t);
        std::vector<int> cursors(throwers.size());
        const uint64_t before = AllocationCount();
        for (auto _ : state) {
            frame();
            for (size_t i = 0; i < throwers.size(); ++i) {
                if (throwers[i]->counter != cursors[i]) ++launches;
                cursors[i] = throwers[i]->counter;
            }
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
        quiverfall::GameManager* gm = quiverfall::GameManager::instance.Get();
        state.counters["throwers"] = static_cast<double>(throwers.size());
        state.counters["launches_per_s"] = static_cast<double>(launches) / frames * 60;
        state.counters["enemies_left"] = gm && gm->levelManager ? gm->levelManager->levelsData.numOfEnemies : -1;
    }
    Resources::SetAssetsRoot(Resources::DefaultAssetsRoot());
    fs::remove_all(root, ignored);
}
BENCHMARK(BM_Game_RangedLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace qf::bench
