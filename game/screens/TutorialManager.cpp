// The first stage's hints and the second level's shorter range.
#include "game/screens/TutorialManager.h"

#include "engine/content/Content.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerController.h"

namespace quiverfall {

void TutorialManager::Reflect(qf::TypeBuilder<TutorialManager>& t) {
    t.Field("tutorialCanvas", &TutorialManager::tutorialCanvas)
        .Field("textPannel", &TutorialManager::textPannel)
        .Field("hand", &TutorialManager::hand)
        .Field("killTheEnemy", &TutorialManager::killTheEnemy)
        .Method("Tutorial", &TutorialManager::Tutorial)
        .Method("clear", &TutorialManager::clear);
}

namespace {
PlayerPrefManager* Prefs() {
    return GameManager::Store();
}

void Show(const qf::Handle<qf::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

int TutorialManager::LevelIndex() const {
    GameManager* gm = GameManager::Current();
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
    GameManager* gm = GameManager::Current();
    IdentifyEnemy* finder = gm ? gm->playerEnemyFinder.Get() : nullptr;
    if (qf::GameObject* hero = GameManager::Hero(); !finder && hero) finder = hero->GetComponent<IdentifyEnemy>();
    if (finder) finder->attackRange = kTutorialRange;
    if (EventHandler* hub = EventHandler::Instance.Get()) hub->OnlevelClear.Add(this, &TutorialManager::clear);
}

void TutorialManager::Tutorial() {
    PlayerPrefManager* prefs = Prefs();
    if (!prefs) return;
    int index = LevelIndex();
    if (prefs->GetFirstPlay() <= 1) Show(tutorialCanvas, true);
    // A player who already steers needs no steering hint.
    if (index <= 0 && !HeroHasMoved()) {
        Show(textPannel, true);
        Show(hand, true);
    }
    if (index == 1) Show(killTheEnemy, true);
}

void TutorialManager::clear() {
    Show(killTheEnemy, false);
}

// Counts only the running the player steers: the walk-in at the start moves the hero as well.
void TutorialManager::Update() {
    if (HeroHasMoved()) return;
    const qf::GameObject* hero = GameManager::Hero();
    if (!hero) return;
    const qf::Vector3 at = hero->transform->GetPosition();
    const auto* controller = hero->GetComponent<PlayerController>();
    if (heroSeen && controller && glm::length(controller->_input) > PlayerController::_idleThreshold)
        movedUnderStick += glm::length(at - lastHeroPosition);
    lastHeroPosition = at;
    heroSeen = true;
    if (HeroHasMoved()) EndSteeringHint();
}

void TutorialManager::EndSteeringHint() {
    Show(textPannel, false);
    Show(hand, false);
    if (!(killTheEnemy && killTheEnemy->ActiveSelf())) Show(tutorialCanvas, false);
}

}  // namespace quiverfall
