// quiverfall_signal_screens DIR: renders, at 1080 x 2400, the pictures of what the game tells the
// player, to DIR: a won level with its gate open and the way to it, the cleared card, a beam's
// aim line, the boss bar, damage numbers, the HUD with two owned abilities, the revive offer, the
// failed panel and the end screen. Each is the real level with the moment brought about by the program.
#include <filesystem>
#include <functional>
#include <string>

#include "app/PictureTool.h"
#include "engine/app/RenderApp.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/BreakTheDoor.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/player/BeamEffect.h"
#include "game/scenes/GameplayScene.h"
#include "game/screens/BossBar.h"
#include "game/shared/Constant.h"
#include "sdk/analytics/AnalyticsService.h"

namespace {

using quiverfall::GameManager;

constexpr const char* kTool = "quiverfall_signal_screens";

std::vector<quiverfall::EnemyHealthController*> Enemies() {
    GameManager* gm = GameManager::Current();
    if (!gm || !gm->level) return {};
    return gm->level->GetComponentsInChildren<quiverfall::EnemyHealthController>(true);
}

void KillAll() {
    for (quiverfall::EnemyHealthController* e : Enemies())
        if (!e->isDead) e->HitEffect(e->totalHealth * 2);
}

void Kick() {
    quiverfall::LevelManager* level = GameManager::Level();
    qf::GameObject* hero = GameManager::Hero();
    if (!level || level->levelsData.Gate.empty() || !hero) return;
    if (auto* door = level->levelsData.Gate[0]->GetComponent<quiverfall::BreakTheDoor>()) door->Kicked(*hero);
}

// Level `stage:index` of a first launch (with the stored values `stored` sets), played for
// `leadIn` seconds; `prepare` brings the moment about, and the picture is taken `atSeconds` after.
bool Shot(const std::filesystem::path& file, int stage, int index, float leadIn, const std::function<void()>& prepare,
          float atSeconds, const std::function<void(qf::PreferenceStore&)>& stored = {}) {
    quiverfall::Constant::Reset();
    qf::PreferenceStore::Instance().DeleteAll();
    if (stored) stored(qf::PreferenceStore::Instance());
    qf::Engine engine;
    quiverfall::RegisterGameScenes(engine);
    engine.EmplaceService<qf::sdk::AnalyticsService>(qf::sdk::AnalyticsSettings{});
    qf::AudioSystem::Install(engine, qf::AudioOutput::Silent);
    quiverfall::SetStartLevel(stage, index);
    engine.Scenes().LoadScene("DuskmarchGameplay");
    engine.StepSeconds(leadIn);
    prepare();
    qf::ScreenshotOptions shot;
    shot.path = file.string();
    shot.atSeconds = atSeconds;
    shot.width = 1080;
    shot.height = 2400;
    return quiverfall::app::TakePicture(kTool, engine, shot);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = quiverfall::app::StartPictureTool(kTool, argc, argv);
    if (!folder) return 2;
    const std::filesystem::path& dir = *folder;
    bool ok = true;
    ok &= Shot(dir / "won-level.png", 0, 0, 3, KillAll, 0.7f);
    ok &= Shot(
        dir / "cleared-panel.png", 0, 0, 3,
        [] {
            KillAll();
            qf::Engine::Current().StepSeconds(2.5f);  // the coins are counted
            Kick();
        },
        0.5f);
    ok &= Shot(
        dir / "beam-aim.png", 1, 2, 2,
        [] {
            // The first moment a beam caster aims.
            qf::Engine::Current().StepUntil(
                [] {
                    for (const quiverfall::BeamEffect* beam :
                         qf::Engine::Current().FindObjectsOfType<quiverfall::BeamEffect>())
                        if (beam->IsAiming()) return true;
                    return false;
                },
                20);
        },
        0.3f);
    ok &= Shot(
        dir / "boss-bar.png", 0, 4, 4.5f,
        [] {
            if (auto* bar = qf::Engine::Current().FindObjectOfType<quiverfall::BossBar>(); bar && bar->Boss())
                bar->Boss()->HitEffect(bar->Boss()->totalHealth * 0.35f);
        },
        0.3f);
    ok &= Shot(
        dir / "damage-numbers.png", 0, 0, 3.2f,
        [] {
            int damage = 12;
            for (quiverfall::EnemyHealthController* e : Enemies()) e->HitEffect(static_cast<float>(damage += 5));
        },
        0.12f);
    ok &= Shot(
        dir / "hud-abilities.png", 0, 0, 3, [] {}, 0.5f,
        [](qf::PreferenceStore& store) {
            store.SetInt("BouncyArrow", 1);
            store.SetInt("FireCircle", 1);
        });
    ok &= Shot(
        dir / "revive-video.png", 0, 2, 3,
        [] {
            if (GameManager* gm = GameManager::Current()) gm->ShowRevivePanel();
        },
        1.2f);
    ok &= Shot(
        dir / "failed-panel.png", 0, 2, 3,
        [] {
            if (auto* hub = quiverfall::EventHandler::Instance.Get()) hub->OnLevelFailedInvoke();
        },
        2);
    const std::vector<quiverfall::LevelLoader>& stages = quiverfall::GameStages();
    const int last = static_cast<int>(stages.size()) - 1;
    ok &= Shot(
        dir / "end-screen.png", last, last >= 0 ? static_cast<int>(stages.back().levelname.size()) - 1 : 0, 3,
        [] {
            KillAll();
            qf::Engine::Current().StepSeconds(1.2f);
            Kick();
        },
        0.6f);
    return ok ? 0 : 1;
}
