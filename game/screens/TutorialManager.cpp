// The first stage's hints and the second level's shorter range.
#include "game/screens/TutorialManager.h"

#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/player/IdentifyEnemy.h"

namespace quiverfall {

namespace {
PlayerPrefManager* Prefs() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerPrefManager.Get() : nullptr;
}

void Show(const qf::Handle<qf::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

int TutorialManager::LevelIndex() const {
    GameManager* gm = GameManager::instance.Get();
    PlayerPrefManager* prefs = Prefs();
    return gm && prefs ? prefs->GetStage(gm->CurrentStageName()) : 0;
}

void TutorialManager::Start() {
    PlayerPrefManager* prefs = Prefs();
    if (!prefs || prefs->GetStageReached() > 0) return;
    Invoke("Tutorial", kHintDelay, [this] { Tutorial(); });
    // Only the first stage's second level is the tutorial's shooting lesson; the same index of
    // a later stage is an ordinary level.
    if (LevelIndex() != 1) return;
    GameManager* gm = GameManager::instance.Get();
    IdentifyEnemy* finder = gm->playerEnemyFinder.Get();
    if (!finder && gm->player) finder = gm->player->GetComponent<IdentifyEnemy>();
    if (finder) finder->attackRange = kTutorialRange;
    if (EventHandler* hub = EventHandler::Instance.Get()) hub->OnlevelClear.Add(this, &TutorialManager::clear);
}

void TutorialManager::Tutorial() {
    PlayerPrefManager* prefs = Prefs();
    if (!prefs) return;
    int index = LevelIndex();
    if (prefs->GetFirstPlay() <= 1) Show(tutorialCanvas, true);
    if (index <= 0) {
        Show(textPannel, true);
        Show(hand, true);
    }
    if (index == 1) Show(killTheEnemy, true);
}

void TutorialManager::clear() { Show(killTheEnemy, false); }

}  // namespace quiverfall
