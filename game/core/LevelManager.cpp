// The life of one level: start, spawn, death count, coins, progress bar and white fades.
#include "game/core/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "game/ads/Analytics.h"
#include "game/ads/MediationHandler.h"
#include "game/core/EnemyWaveManager.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PlateformController.h"
#include "game/core/PlayerPrefManager.h"
#include "game/enemies/ProjectileEnemiesBase.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerSounds.h"
#include "game/screens/HudManager.h"
#include "game/screens/LerpToTarget.h"
#include "game/shared/Logger.h"

namespace quiverfall {

// Runs one level from its start to its clear. Awake subscribes to the event hub; Start plays the
// fade from white if one is due and then reaches StartOperations, which raises the level start
// that places the hero and schedules the spawn. Each death lowers the enemy count a beat later
// and, once the watched platform has no live enemy, hands over to the wave manager and collects
// the coins. gameManager, whiteScreen and playerController are filled in during the start, so the
// later steps depend on it. Validate checks the authored data without running the level.
void LevelManager::Reflect(qf::TypeBuilder<LevelManager>& t) {
    t.Field("difficultyLevel", &LevelManager::difficultyLevel)
        .Field("levelsData", &LevelManager::levelsData)
        .Field("haveAbilities", &LevelManager::haveAbilities)
        .Field("allPlayerAbilities", &LevelManager::allPlayerAbilities)
        .Field("isAngleLevel", &LevelManager::isAngleLevel)
        .Field("currentPlatform", &LevelManager::currentPlatform)
        .Field("currentPlatformIndex", &LevelManager::currentPlatformIndex)
        .Field("effectSpeed", &LevelManager::effectSpeed)
        .Method("InvokeEnemies", &LevelManager::InvokeEnemies)
        .Method("PlayerDestination", &LevelManager::PlayerDestination)
        .Method("DelayForDestination", &LevelManager::DelayForDestination)
        .Method("FloatAndMoveTowardsPlayer", &LevelManager::FloatAndMoveTowardsPlayer)
        .Method("fill", &LevelManager::fill)
        .Method("TriggerWhiteScreen", &LevelManager::TriggerWhiteScreen);
}

namespace {

PlayerPrefManager* Prefs() {
    return GameManager::Store();
}

HudManager* Hud() {
    return GameManager::Hud();
}

// Path(0, 1, 2) gives "enemiesData[0].waveData[1].enemies[2]"; the caller puts "levelsData." in
// front.
std::string Path(size_t i, size_t j, size_t k) {
    return "enemiesData[" + std::to_string(i) + "].waveData[" + std::to_string(j) + "].enemies[" + std::to_string(k) +
           "]";
}

}  // namespace

namespace {

// Uses the enum value as an index, so the values must run from 0 without gaps, in the order of the
// QF_ENUM_NAMES list.
std::string_view DifficultyName(DifficultyLevel level) {
    return QfEnumNames(static_cast<DifficultyLevel*>(nullptr))[static_cast<size_t>(level)];
}

// Searches depth first, starting with the object itself, and stops at the first match.
bool HasTaggedPart(const qf::GameObject& object, std::string_view tag) {
    if (object.CompareTag(tag)) return true;
    for (const qf::Transform* child : object.transform->Children())
        if (HasTaggedPart(*child->gameObject, tag)) return true;
    return false;
}

// What makes one enemy entry unplayable, at `at` ("levelsData.enemiesData[0]...").
std::string CheckEntry(const EnemyData& e, const WaveData& wave, const std::string& at) {
    // The two handles are tested first because the checks below go through them.
    if (!e.enemiesPrefab) return at + ".enemiesPrefab is not set";
    if (!e.enemiesPositions) return at + ".enemiesPositions is not set";
    // Its enemy would wake with another wave, or never.
    if (const qf::GameObject* container = wave.wave.Get();
        container && !e.enemiesPositions->IsChildOf(*container->transform))
        return at + ".enemiesPositions: the spawn mark '" + e.enemiesPositions->gameObject->name +
               "' lies outside its wave's container '" + container->name + "'";
    // Only a health that the level states itself is refused; an entry that leaves it at the
    // default of 40 passes for any enemy.
    if (e.health.written && !e.enemiesPrefab.Get()->GetComponent<ProjectileEnemiesBase>())
        return at + ".health: " + e.enemiesPrefab.Path() +
               " keeps the health of its template (only a ranged enemy takes it from the level); set it there";
    return {};
}

// The hero wins by touching a gate that opens, and only the first two ever do: one of them must be
// walkable on the level's floor from where the hero is put. A level without ground to bake (a
// test yard) has no floor that could part them.
std::string CheckGateReach(const LevelsData& data, const qf::GameObject& level) {
    if (!level.GetComponentInChildren<qf::NavMeshWalkable>(true)) return {};
    qf::TreeNavMesh floor(level);
    if (!floor.IsBaked()) return "the level's floor cannot be baked: the bake " + floor.Error();
    // Used without a null test, as are the gates below: Validate calls this last, after refusing
    // an unset start or gate.
    const qf::Transform& start = *data.playerPosition;
    const std::string from = "the hero's start '" + start.gameObject->name + "'";
    qf::NavMeshHit hit;
    // Tested before the gates, so that a misplaced start is not reported as an unreachable gate.
    if (!floor.SamplePosition(start.GetPosition(), hit, 2))
        return "levelsData.playerPosition: " + from + " is not on the baked floor, so no gate can be reached";
    std::vector<qf::Vector3> corners;
    std::string opening;
    // One reachable gate is enough to accept the level. The others are gathered only for the
    // message, as in "Gate[0] 'Left', Gate[1] 'Right'".
    for (size_t g = 0; g < std::min<size_t>(data.Gate.size(), 2); ++g) {
        if (floor.CalculatePath(start.GetPosition(), data.Gate[g]->transform->GetPosition(), corners)) return {};
        opening += (g ? ", Gate[" : "Gate[") + std::to_string(g) + "] '" + data.Gate[g]->name + "'";
    }
    return "levelsData.Gate: no gate that opens (" + opening + ") can be walked to on the baked floor from " + from;
}

}  // namespace

// Returns the first problem found, or an empty string for a playable level. The order matters:
// later checks use handles and indices that earlier ones have already tested.
std::string LevelManager::Validate() const {
    if (!levelsData.playerPosition) return "levelsData.playerPosition is not set";
    if (!levelsData.levelClearTrigger) return "levelsData.levelClearTrigger is not set";
    if (levelsData.numOfEnemies < 0) return "levelsData.numOfEnemies is negative";
    // The negative test has to come before the cast, which would turn -1 into a huge index.
    if (currentPlatformIndex < 0 || currentPlatformIndex >= static_cast<int>(currentPlatform.size()) ||
        !currentPlatform[static_cast<size_t>(currentPlatformIndex)])
        return "currentPlatform has no platform watcher at index " + std::to_string(currentPlatformIndex);
    if (levelsData.Gate.empty()) return "levelsData.Gate lists no gate, so the level has no way on";
    for (size_t g = 0; g < levelsData.Gate.size(); ++g)
        if (!levelsData.Gate[g]) return "levelsData.Gate[" + std::to_string(g) + "] is not set";
    // Nothing starts the second wave of a level of several platforms.
    if (levelsData.levelState == LevelState::multiPlatform && levelsData.enemyWave == EnemyWaves::multipleEnemyWave)
        return "levelsData.enemyWave is multipleEnemyWave on a multiPlatform level, whose later waves never start";
    if (haveAbilities && allPlayerAbilities.size() < 3)
        return "allPlayerAbilities offers " + std::to_string(allPlayerAbilities.size()) +
               " abilities on an ability level; the slot machine needs three";
    if (isAngleLevel && !HasTaggedPart(*gameObject, "Angel"))
        return "isAngleLevel is set but no part of the level is tagged \"Angel\"";
    const auto& lists = levelsData.enemiesData;
    int spawned = 0;  // at the level's own difficulty
    // Entries of every difficulty are checked, but only those at the level's own difficulty are
    // counted. With 4 Easy and 6 Hard enemies, a Hard level counts 6, and numOfEnemies must then
    // be 6.
    for (size_t i = 0; i < lists.size(); ++i)
        for (size_t j = 0; j < lists[i].waveData.size(); ++j)
            for (size_t k = 0; k < lists[i].waveData[j].enemies.size(); ++k) {
                const WaveData& wave = lists[i].waveData[j];
                if (std::string wrong = CheckEntry(wave.enemies[k], wave, "levelsData." + Path(i, j, k));
                    !wrong.empty())
                    return wrong;
                if (lists[i].difficultyLevel == difficultyLevel) ++spawned;
            }
    // Gates open when the count reaches 0 after a death: without an enemy nothing ever opens them.
    if (spawned == 0)
        return "levelsData.enemiesData has no enemy at the level's difficulty " +
               std::string(DifficultyName(difficultyLevel)) + ", so its gates never open";
    // Each death lowers the count by one and the level is won at 0: a count above the enemies
    // spawned never clears the level, one below opens the gates with enemies still alive.
    if (levelsData.numOfEnemies != spawned)
        return "levelsData.numOfEnemies is " + std::to_string(levelsData.numOfEnemies) + " but its waves spawn " +
               std::to_string(spawned) + " enemies at its difficulty " + std::string(DifficultyName(difficultyLevel));
    return CheckGateReach(levelsData, *gameObject);
}

// ---- creation and start ----------------------------------------------------------------------

void LevelManager::Awake() {
    EventHandler* hub = EventHandler::Instance.Get();
    if (!hub) {
        qf::PlatformLog::Error("Quiverfall: a level was built before the event hub exists; it will not run");
        return;
    }
    // Subscribed here and not in Start, so the listeners are in place before StartOperations
    // raises the level start.
    hub->OnLevelStart.Add(this, &LevelManager::OnlevelStart);
    hub->OnDeath.Add(this, &LevelManager::CheckLevelClear);
    hub->OnlevelClear.Add(this, &LevelManager::LevelClear);
}

void LevelManager::Start() {
    gameManager = GameManager::Current();
    HudManager* hud = Hud();
    if (hud) whiteScreen = hud->whiteScreen;
    // The HUD is toggled off while the hero walks in by itself; InvokeEnemies toggles it on again.
    if (levelsData.playerTargetPos && hud) hud->ToggleUI(false);
    // TriggerWhiteScreen stores the 1 once the previous level has ended in full white, which
    // carries the effect across the scene change. Both branches end in StartOperations, the first
    // only after the fade.
    if (qf::PreferenceStore::Instance().GetInt(ReverseEffectKey) == 1)
        StartRoutine(ReverseWhiteScreen());
    else
        StartOperations();
}

// Alpha falls by effectSpeed per second: at a speed of 0.5, a frame of 0.02 seconds takes off
// 0.01, and the whole fade lasts about 2 seconds. effectSpeed must be above 0, or the loop never
// ends and the level never starts.
qf::Routine LevelManager::ReverseWhiteScreen() {
    // The screen of the new scene starts clear; the level opens on the white the last one ended on.
    if (whiteScreen) {
        whiteScreen->gameObject->SetActive(true);
        whiteScreen->color = qf::Color(1, 1, 1, 1);
    }
    // The handle is tested again after each frame because the screen can go away during the wait;
    // the loop then ends and the level still starts.
    while (whiteScreen && whiteScreen->color.a > 0) {
        Logger::Log("Fadeback");
        whiteScreen->color =
            qf::Color(1, 1, 1, std::max(0.0f, whiteScreen->color.a - qf::Time::DeltaTime() * effectSpeed));
        co_await qf::NextFrame();
    }
    // Reset once the fade is over, so the next scene fades in only if another fade-out stores the
    // flag again.
    qf::PreferenceStore::Instance().SetInt(ReverseEffectKey, 0);
    if (whiteScreen) whiteScreen->gameObject->SetActive(false);
    StartOperations();
}

void LevelManager::StartOperations() {
    GameManager* gm = gameManager.Get();
    // Looked up before the walk is scheduled, because DelayForDestination does nothing without it.
    if (gm && gm->player) playerController = gm->player->GetComponent<PlayerController>();
    // Raises the event that OnlevelStart listens to, so the hero is put on its start mark before
    // the walk to the target is scheduled below.
    if (EventHandler* hub = EventHandler::Instance.Get()) hub->OnLevelStartInvoke();
    PlayerPrefManager* prefs = Prefs();
    // The volume is read once, at level start; a change made later in the level does not reach the
    // gates through this code.
    if (prefs && prefs->GetEffectsVolume() == 0)
        for (auto& gate : levelsData.Gate)
            if (gate)
                if (auto* source = gate->GetComponent<qf::AudioSource>()) source->SetEnabled(false);
    if (HudManager* hud = Hud(); hud && hud->playButton) {
        // The listener keeps a handle and not a bare this, so a click after the level is gone
        // finds it empty and does nothing.
        qf::Handle<LevelManager> self(this);
        hud->playButton->onClick.AddListener([self] {
            if (self) self->PlayerDestination();
        });
    }
    // Also scheduled without a click, so the hero walks in by itself; the play button only
    // schedules the same walk again.
    PlayerDestination();
}

void LevelManager::OnlevelStart() {
    // Falls back to the live game manager in case the event arrives before Start has filled
    // gameManager.
    GameManager* gm = gameManager ? gameManager.Get() : GameManager::Current();
    if (gm && gm->player && levelsData.playerPosition)
        gm->player->transform->SetPosition(levelsData.playerPosition->GetPosition());
    // The angle flag is tested first, so a level with both flags set still spawns by itself, after
    // 2 seconds, and does not wait for the ability panel.
    if (isAngleLevel)
        Invoke("InvokeEnemies", 2, [this] { InvokeEnemies(); });
    else if (!haveAbilities)
        Invoke("InvokeEnemies", 1.5f, [this] { InvokeEnemies(); });
    // An ability level waits for the ability panel to release the enemies.
}

// The 0.7 seconds are shorter than either spawn delay, so the hero sets off before the enemies
// appear: 0.8 seconds earlier on a plain level, 1.3 on an angle level.
void LevelManager::PlayerDestination() {
    Invoke("DelayForDestination", 0.7f, [this] { DelayForDestination(); });
}

// Without a target the hero simply stays on the start mark.
void LevelManager::DelayForDestination() {
    if (playerController && levelsData.playerTargetPos)
        playerController->SetMoveToTarget(levelsData.playerTargetPos.Get());
}

// ---- spawn -----------------------------------------------------------------------------------

void LevelManager::InvokeEnemies() {
    // The point where play opens: it brings up the HUD, allows play, reports the start and spawns
    // the enemies. The HUD, the store and analytics are each optional, and the spawn goes ahead
    // without them.
    HudManager* hud = Hud();
    if (hud) hud->ToggleUI(true);
    PlayerPrefManager* prefs = Prefs();
    if (prefs) prefs->SetCanPlay(1);
    if (hud && hud->hudPannel) hud->hudPannel->SetActive(true);
    GameManager* gm = gameManager.Get();
    if (Analytics* analytics = Analytics::Instance.Get(); analytics && gm) {
        // Stage returns null for an index without a stage; the start is then reported under an
        // empty stage name.
        const LevelLoader* stage = gm->Stage(gm->currentStageForEvent);
        analytics->LogProgressionEvent(GAProgressionStatus::Start, stage ? stage->stageName : std::string(),
                                       gm->currentLevelForEvent);
    }
    // No ads are preloaded while the stored level is 2 or lower.
    if (prefs && prefs->GetCurrentLevel() > 2) StartRoutine(PreloadAds());
    // All waves are spawned now, not just the first. Several lists of the same difficulty are all
    // used, which matches the way Validate counts them.
    for (const EnemiesData& list : levelsData.enemiesData) {
        if (list.difficultyLevel != difficultyLevel) continue;
        for (const WaveData& wave : list.waveData)
            for (const EnemyData& entry : wave.enemies) SpawnEnemy(entry);
    }
    // Activated after the whole spawn, so the first wave wakes together. Enemies under the other,
    // still inactive containers sleep until their own container is activated.
    if (!levelsData.PlatformOneEnemiesWaves.empty() && levelsData.PlatformOneEnemiesWaves[0])
        levelsData.PlatformOneEnemiesWaves[0]->SetActive(true);
}

void LevelManager::SpawnEnemy(const EnemyData& entry) {
    qf::Transform* mark = entry.enemiesPositions.Get();
    const qf::GameObject* prefab = entry.enemiesPrefab.Get();
    if (!mark || !prefab) return;
    // The enemy becomes a child of the mark, so any scale left on the mark would stretch it.
    mark->SetLocalScale({1, 1, 1});
    // Placed before its own calls run: an enemy under a still inactive wave waits for its wave.
    qf::Quaternion rotation = mark->GetRotation() * prefab->transform->GetLocalRotation();
    qf::GameObject* enemy = qf::Engine::Current().Instantiate(*prefab, mark->GetPosition(), rotation, mark);
    // Only a ranged enemy takes values from the entry. Under an inactive wave they are in place
    // before the enemy's own calls run.
    if (auto* ranged = enemy->GetComponent<ProjectileEnemiesBase>()) {
        ranged->totalHealth = static_cast<float>(entry.health);
        ranged->attackRange = entry.attackRange;
        ranged->followRange = entry.followRange;
        ranged->minTime = entry.minAttack;
        ranged->maxTime = entry.maxAttack;
        ranged->petrollingPointss = entry.petrollingPoint;
    }
}

// The two requests are spaced out, the interstitial after 2 seconds and the rewarded ad after 5.
// The handler is looked up again after each wait because it may have gone meanwhile.
qf::Routine LevelManager::PreloadAds() {
    co_await qf::WaitForSeconds(2);
    if (MediationHandler* ads = MediationHandler::Instance.Get()) ads->LoadInterstitial();
    co_await qf::WaitForSeconds(3);
    if (MediationHandler* ads = MediationHandler::Instance.Get()) ads->LoadRewardedVideo();
}

// ---- deaths and the clear ----------------------------------------------------------------------

void LevelManager::CheckLevelClear() {
    // Each death starts a routine of its own, so two deaths close together lower the count by two,
    // each after its own beat.
    StartRoutine(StartLevelClear());
    if (PlayerPrefManager* prefs = Prefs()) prefs->SetCanPlay(1);
}

qf::Routine LevelManager::StartLevelClear() {
    // The level answers a death a beat later, once it has played out: then the coins fly and the
    // gates open. The order does not rest on the beat: the watched platform is asked for live
    // enemies, which counts no dead one, whichever death listener ran first.
    co_await qf::WaitForSeconds(kDeathBeatSeconds);
    // Lowered before the test for live enemies, so a death that does not clear the platform is
    // counted too.
    levelsData.numOfEnemies -= 1;
    PlateformController* watched = nullptr;
    if (currentPlatformIndex >= 0 && currentPlatformIndex < static_cast<int>(currentPlatform.size()))
        watched = currentPlatform[static_cast<size_t>(currentPlatformIndex)].Get();
    // Coins and gates wait for the platform's last enemy. With no watcher at the current index,
    // the platform counts as cleared.
    if (watched && watched->HasLiveEnemies()) co_return;
    DispatchClearedPlatform();
    FloatAndMoveTowardsPlayer();
}

void LevelManager::DispatchClearedPlatform() {
    GameManager* gm = gameManager.Get();
    EnemyWaveManager* waves = gm ? gm->enemyWaveManager.Get() : nullptr;
    // Without a wave manager only this step is skipped; the caller still collects the coins.
    if (!waves) return;
    // The two flags make four combinations, of which three have a handler; Validate refuses the
    // fourth.
    bool single = levelsData.levelState == LevelState::singlePlatform;
    bool oneWave = levelsData.enemyWave == EnemyWaves::singleEnemyWave;
    if (single && oneWave)
        waves->SingleWave();
    else if (single)
        waves->MultipleWaveSinglePlatform();
    else if (oneWave)
        waves->MultiplePlatformSingleWave();
    // Several platforms with several waves each: no wave after the first is started.
}

void LevelManager::LevelClear() {
    GameManager* gm = gameManager.Get();
    if (Analytics* analytics = Analytics::Instance.Get(); analytics && gm) {
        // The event fields name the level being played, whatever progress has been stored since.
        // For a stage called "Forest" and "Level3", the design event reads
        // "Level:Complete:Forest:Level3".
        const LevelLoader* stage = gm->Stage(gm->currentStageForEvent);
        const std::string stageName = stage ? stage->stageName : std::string();
        analytics->LogProgressionEvent(GAProgressionStatus::Complete, stageName, gm->currentLevelForEvent);
        analytics->LogDesignEvent("Level:Complete:" + stageName + ":" + gm->currentLevelForEvent);
    }
    if (PlayerSounds* sounds = gm ? gm->playerSounds.Get() : nullptr) sounds->PlaySound(sounds->victory);
    if (levelsData.arrowStopper) levelsData.arrowStopper->SetActive(false);
    PlayerPrefManager* prefs = Prefs();
    // The bar counts in sixths, so a value above 5 means it is full. At 6 it goes back to 0 and
    // the displayed stage rises by one, say from 2 to 3; at 5 nothing changes.
    if (prefs && prefs->GetFillbarValue() > 5) {
        prefs->SetFillbarValue(0);
        prefs->SetStageDisplayTextUI(prefs->GetStageDisplayTextUI() + 1);
    }
}

// ---- progress bar ----------------------------------------------------------------------------

qf::Routine LevelManager::fill() {
    PlayerPrefManager* prefs = Prefs();
    if (!prefs) co_return;
    // Stored before the animation begins, so a routine cut short loses only the movement, not the
    // progress.
    prefs->SetFillbarValue(prefs->GetFillbarValue() + 1);
    // A stored value of 3 gives a target of 0.5, and 6 gives 1. The target is fixed here, so a
    // later reset of the stored value does not pull the moving bar back.
    const float target = static_cast<float>(prefs->GetFillbarValue()) / 6.0f;
    const float speed = 2;
    while (true) {
        // The manager and the bar are looked up on each pass because either can disappear during
        // the wait.
        GameManager* gm = gameManager ? gameManager.Get() : GameManager::Current();
        qf::Image* bar = gm ? gm->levelProgression.Get() : nullptr;
        if (!bar) co_return;
        // Dividing the step by the remaining distance keeps the speed even. With the bar at 0.3, a
        // target of 0.5 and a frame of 0.02 seconds, the fraction is 0.04 / 0.2 = 0.2, which moves
        // the bar by 0.04.
        float d = std::abs(bar->FillAmount() - target);
        // Stopping within 0.01 also keeps the division below away from zero.
        if (d <= 0.01f) co_return;
        // 2 units per second towards the target, landing exactly on it on the last step.
        bar->SetFillAmount(qf::math::Lerp(bar->FillAmount(), target, qf::Time::DeltaTime() * speed / d));
        co_await qf::WaitForSeconds(0.01);
    }
}

// ---- coins -----------------------------------------------------------------------------------

void LevelManager::FloatAndMoveTowardsPlayer() {
    // With no coin waiting nothing starts, so the closing particle and coin box effects are
    // skipped as well.
    if (!allCoins.empty()) StartRoutine(CollectCoins());
}

qf::Routine LevelManager::CollectCoins() {
    co_await qf::WaitForSeconds(0.01);
    // A copy is walked because allCoins shrinks inside the loop and can change during the waits. A
    // coin added after this point is left for the next collection.
    const std::vector<qf::Handle<qf::GameObject>> waiting = allCoins;
    for (const auto& entry : waiting) {
        qf::GameObject* coin = entry.Get();
        // Taken by a collection that ran meanwhile, or gone: a coin counts once.
        if (!coin || std::find(allCoins.begin(), allCoins.end(), entry) == allCoins.end()) continue;
        // Removed before the wait below, so another collection running at the same time cannot pay
        // for this coin again.
        std::erase(allCoins, entry);
        // A trigger no longer collides solidly, so the coin can fly to the hero without being
        // blocked.
        if (auto* collider = coin->GetComponent<qf::Collider>()) collider->SetTrigger(true);
        GameManager* gm = gameManager.Get();
        qf::Transform* hero = gm && gm->player ? gm->player->transform : nullptr;
        if (auto* magnet = coin->GetComponentInChildren<LerpToTarget>(true)) {
            magnet->LerpToPlayer(hero, true, true);
        } else {
            if (hero) qf::Tweens::Jump(*coin->transform, hero->GetPosition(), 1, 1, 1);
            coin->SetActive(false);
        }
        // Pays one coin for each coin taken, with or without a magnet on it.
        if (PlayerPrefManager* prefs = Prefs()) {
            prefs->SetTotalCoins(prefs->GetTotalCoins() + 1);
            if (HudManager* hud = Hud()) hud->ShowCoins();  // the top bar and the pause panel
        }
        DropVanishedCoins();
        // Spaces the coins out, so they leave one after another and not all at once.
        co_await qf::WaitForSeconds(0.01);
    }
    // Held as a handle because it is used again after the 1.8 second wait, when the HUD may be
    // gone.
    qf::Handle<HudManager> hud(Hud());
    if (hud && hud->particleImage) {
        hud->particleImage->SetActive(true);
        if (auto* effect = hud->particleImage->GetComponent<qf::ParticleSystem>()) effect->Play();
    }
    co_await qf::WaitForSeconds(1.8);
    // Stays empty when the HUD, its coin container or the animation is missing; both the play and
    // the stop are then skipped.
    qf::Handle<qf::TweenAnimation> box;
    if (hud && hud->coinContaer) box = hud->coinContaer->GetComponent<qf::TweenAnimation>();
    if (box) box->Play();
    co_await qf::WaitForSeconds(1.5);
    if (box) box->Stop();
    // Clears out coins that disappeared during the 3.3 seconds of closing effects.
    DropVanishedCoins();
}

// A handle whose coin is gone would keep allCoins from being empty and start a collection with
// nothing to collect.
void LevelManager::DropVanishedCoins() {
    std::erase_if(allCoins, [](const qf::Handle<qf::GameObject>& coin) { return !coin; });
}

// ---- white fade-out --------------------------------------------------------------------------

qf::Routine LevelManager::TriggerWhiteScreen() {
    // Without a screen the flag is not stored either, so the next level starts at once, without
    // the fade from white.
    if (!whiteScreen) co_return;
    whiteScreen->gameObject->SetActive(true);
    // Only the alpha changes on the way; the colour itself is whatever the screen already has.
    qf::Color colour = whiteScreen->color;
    while (whiteScreen && whiteScreen->color.a < 1) {
        // The cap makes the last step land on exactly 1, which ends the loop: 0.98 plus 0.05 gives
        // 1, not 1.03.
        colour.a = std::min(1.0f, whiteScreen->color.a + qf::Time::DeltaTime() * effectSpeed);
        whiteScreen->color = colour;
        co_await qf::NextFrame();
    }
    // Stored only at full alpha. LevelClearTrigger opens the next scene 1 second after starting
    // this fade, and from clear the fade takes 1 / effectSpeed seconds, so a speed of 2 gets here
    // in about half a second. A fade cut off earlier leaves the flag unset.
    qf::PreferenceStore::Instance().SetInt(ReverseEffectKey, 1);
}

}  // namespace quiverfall
