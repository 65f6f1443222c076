// The tutorial marker trigger.
#include "game/core/ontriggerAction.h"

#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "game/shared/Logger.h"

namespace quiverfall {

// Switches off the marker's effect object and writes a log line whenever a collider tagged Player
// enters. An unset effect is skipped, and the log line is still written.
void ontriggerAction::Reflect(qf::TypeBuilder<ontriggerAction>& t) {
    t.Field("particle", &ontriggerAction::particle);
}

void ontriggerAction::OnTriggerEnter(qf::Collider& other) {
    if (other.gameObject->CompareTag("Player")) Entered();
}

void ontriggerAction::Entered() {
    if (particle) particle->SetActive(false);
    Logger::Log("player");
}

}  // namespace quiverfall
