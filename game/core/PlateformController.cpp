// Who stands on a platform.
#include "game/core/PlateformController.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "game/core/EventHandler.h"
#include "game/enemies/EnemyHealthController.h"

namespace quiverfall {

void PlateformController::Reflect(qf::TypeBuilder<PlateformController>& t) {
    t.Method("RemoveFromList", &PlateformController::RemoveFromList);
}

void PlateformController::Awake() {
    // Without a hub the watcher is not subscribed and dead entries may linger in the list, but
    // HasLiveEnemies() still skips them.
    if (EventHandler* hub = EventHandler::Instance.Get()) hub->OnDeath.Add(this, &PlateformController::RemoveFromList);
}

void PlateformController::OnTriggerEnter(qf::Collider& other) {
    if (other.gameObject->CompareTag("enemy")) Add(*other.gameObject);
}

void PlateformController::OnTriggerExit(qf::Collider& other) {
    if (other.gameObject->CompareTag("enemy")) Remove(*other.gameObject);
}

void PlateformController::Add(qf::GameObject& enemy) {
    qf::Handle<qf::GameObject> entry(&enemy);
    // A repeated enter for an enemy already listed changes nothing, which keeps the list free of
    // duplicates.
    if (std::find(currentPlateformEnemies.begin(), currentPlateformEnemies.end(), entry) ==
        currentPlateformEnemies.end())
        currentPlateformEnemies.push_back(entry);
}

void PlateformController::Remove(qf::GameObject& enemy) {
    std::erase_if(currentPlateformEnemies, [&](const qf::Handle<qf::GameObject>& e) { return e.Get() == &enemy; });
}

namespace {
// The handle is tested before it is dereferenced. An enemy without an EnemyHealthController counts
// as alive, so it keeps its platform occupied until it leaves the trigger or is gone.
bool DeadOrGone(const qf::Handle<qf::GameObject>& enemy) {
    if (!enemy) return true;
    auto* health = enemy->GetComponent<EnemyHealthController>();
    return health && health->IsDead();
}
}  // namespace

void PlateformController::RemoveFromList() {
    std::erase_if(currentPlateformEnemies, DeadOrGone);
}

bool PlateformController::HasLiveEnemies() const {
    // Tests without erasing, so it can stay const. An empty list satisfies all_of and gives false;
    // one dead and one living enemy give true.
    return !std::all_of(currentPlateformEnemies.begin(), currentPlateformEnemies.end(), DeadOrGone);
}

}  // namespace quiverfall
