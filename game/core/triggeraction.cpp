// The tutorial door trigger.
#include "game/core/triggeraction.h"

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/screens/HudManager.h"

namespace quiverfall {

// When a collider tagged Player enters, enables the animator on the door's first child, activates
// the level-clear trigger, hides the tutorial canvas and raises the stored first-play count by
// one. A missing door does not hold back the steps that go through the game manager.
void triggeraction::Reflect(qf::TypeBuilder<triggeraction>& t) {
    t.Field("door", &triggeraction::door);
}

void triggeraction::Start() {
    gameManager = GameManager::Current();
}

void triggeraction::OnTriggerEnter(qf::Collider& other) {
    if (other.gameObject->CompareTag("Player")) Entered();
}

void triggeraction::Entered() {
    if (door && door->transform->ChildCount() > 0)
        if (auto* animator = door->transform->GetChild(0)->gameObject->GetComponent<qf::Animator>())
            animator->SetEnabled(true);
    // The handle taken in Start may be empty, so the current manager is looked up again before the
    // level steps are given up.
    GameManager* gm = gameManager ? gameManager.Get() : GameManager::Current();
    if (gm) {
        LevelManager* level = gm->levelManager.Get();
        if (level && level->levelsData.levelClearTrigger) level->levelsData.levelClearTrigger->SetActive(true);
        if (HudManager* hud = gm->hudManager.Get(); hud && hud->tutorialCanvas) hud->tutorialCanvas->SetActive(false);
        if (PlayerPrefManager* prefs = gm->playerPrefManager.Get()) prefs->SetFirstPlay(prefs->GetFirstPlay() + 1);
    }
    // With its own collider off, a second entry cannot add another pass to the count.
    if (auto* own = GetComponent<qf::BoxCollider>()) own->SetEnabled(false);
}

}  // namespace quiverfall
