// A whole headless frame of the game in its heaviest melee fight: the melee yard (two cyclopes and
// a Hercules on one platform) with the hero shooting and the three of them striking back, made
// endless by health no blow can use up. Time and heap allocations per frame, to be read against
// BM_Physics_StepHeavyLevel of the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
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
#include "game/player/PlayerHealthEffects.h"
#include "game/scenes/GameplayScene.h"

namespace qf::bench {
namespace {

namespace fs = std::filesystem;

// The game's assets with the melee yard of the test fixtures laid over them.
fs::path MeleeAssets(const fs::path& root) {
    const fs::path source = Resources::DefaultAssetsRoot();
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(source, root / "assets", options);
    fs::copy(source.parent_path() / "tests" / "fixtures" / "melee", root / "assets", options);
    return root / "assets";
}

void BM_Game_MeleeLevelFrame(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    const fs::path root = fs::temp_directory_path() / ("quiverfall-melee-bench-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root / "data");
    Resources::SetAssetsRoot(MeleeAssets(root));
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
        // The enemies come at 1.5 s and reach the hero some seconds later.
        for (int i = 0; i < 60 * 9; ++i) frame();
        for (auto* health : engine.FindObjectsOfType<quiverfall::EnemyHealthController>()) health->totalHealth = 1e9f;
        if (auto* hero = quiverfall::PlayerHealthEffects::Instance.Get(); hero && hero->playerHealth) {
            hero->playerHealth->SetMaxValue(1e9f);
            hero->playerHealth->SetValue(1e9f);
        }
        for (int i = 0; i < 60 * 5; ++i) frame();  // past every first hit, pool and list growth
        const uint64_t before = AllocationCount();
        for (auto _ : state) frame();
        const double frames = static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
        quiverfall::GameManager* gm = quiverfall::GameManager::instance.Get();
        state.counters["enemies_left"] = gm && gm->levelManager ? gm->levelManager->levelsData.numOfEnemies : -1;
    }
    Resources::SetAssetsRoot(Resources::DefaultAssetsRoot());
    fs::remove_all(root, ignored);
}
BENCHMARK(BM_Game_MeleeLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace qf::bench
