// The boss's card, bar and entrance.
#include "game/screens/BossBar.h"

#include <algorithm>

#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/Valkyr.h"
#include "game/player/PlayerSounds.h"

namespace quiverfall {

// The card and the bar both take their text from here, so they show the same name for a boss; a
// kind without its own title gets the default one.
const char* BossTitle(EnemyName kind) {
    switch (kind) {
        case EnemyName::Valkiyer:
            return "Valkyr the Huntress";
        case EnemyName::Hercules:
            return "Hercules the Earthbreaker";
        case EnemyName::Satrys:
            return "The Satyr of Ashfall";
        case EnemyName::Golem:
            return "The Golem of Duskmarch";
        default:
            return "The Warlord";
    }
}

namespace {
// The first boss among the level's spawn entries, from its template.
const Valkyr* BossOfLevel(const LevelManager& level) {
    // Searches in list, wave and entry order and skips entries whose prefab is empty. The result
    // is a component of the template, not of a spawned boss, so it serves only for reading the
    // name.
    for (const EnemiesData& list : level.levelsData.enemiesData)
        for (const WaveData& wave : list.waveData)
            for (const EnemyData& entry : wave.enemies)
                if (const qf::GameObject* prefab = entry.enemiesPrefab.Get())
                    if (const auto* boss = prefab->GetComponent<Valkyr>()) return boss;
    return nullptr;
}
}  // namespace

// Decides once whether the level has a boss; without a level or a boss, Update returns at once
// from then on. The level therefore has to exist before this runs.
void BossBar::Start() {
    const LevelManager* level = GameManager::Level();
    const Valkyr* boss = level ? BossOfLevel(*level) : nullptr;
    bossLevel = boss != nullptr;
    if (!bossLevel) return;
    if (cardName) cardName->text = BossTitle(boss->enemyName);
    if (card) {
        card->SetActive(true);
        // The card is tested again inside the callback because that runs kCardSeconds later, when
        // it may no longer be there.
        Invoke("HideCard", kCardSeconds, [this] {
            if (card) card->SetActive(false);
        });
    }
}

// Passes through three states: looking for the boss, following its health, and gone, which is
// final.
void BossBar::Update() {
    if (!bossLevel || gone) return;
    if (!boss) {
        // The search by type goes through the engine's objects, so it runs once per kLookEvery
        // seconds, not every frame. A boss found without a health controller is looked for again
        // at the next turn.
        lookIn -= qf::Time::DeltaTime();
        if (lookIn > 0) return;
        lookIn = kLookEvery;
        // Bosses wait inactive in their wave; the first active one has stepped in.
        if (Valkyr* found = qf::Engine::Current().FindObjectOfType<Valkyr>())
            if (auto* health = found->GetComponent<EnemyHealthController>()) StepIn(*health, found->enemyName);
        return;
    }
    if (boss->isDead) {
        gone = true;
        if (bar) bar->SetActive(false);
        return;
    }
    // currentHealth is used directly as the filled share, so 0.4 fills 40 percent; the clamp draws
    // a hit down to -0.1 as an empty bar.
    if (fill) fill->SetFillAmount(std::clamp(boss->currentHealth, 0.0f, 1.0f));
}

// Setting boss ends the search in Update, so the entrance sound is not repeated on later frames.
// The bar is filled before it is shown, so no earlier fill appears.
void BossBar::StepIn(EnemyHealthController& health, EnemyName kind) {
    boss = &health;
    if (barName) barName->text = BossTitle(kind);
    if (fill) fill->SetFillAmount(1);
    if (bar) bar->SetActive(true);
    if (PlayerSounds* sounds = GameManager::Sounds()) sounds->PlaySound(entranceSound);
}

}  // namespace quiverfall
