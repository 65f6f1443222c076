// The fields and methods of the enemies' components, by the names enemy templates use.
#include "game/enemies/EnemyTypes.h"

#include "engine/content/Content.h"
#include "game/enemies/EnemyHealthController.h"

namespace quiverfall {

void EnemyHealthController::Reflect(qf::TypeBuilder<EnemyHealthController>&) {}

void RegisterEnemyTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<EnemyHealthController>();
}

}  // namespace quiverfall
