// Registers the navigation components; each declares its fields beside its class.
#include "engine/content/Content.h"
#include "engine/navigation/Navigation.h"

namespace qf {

void RegisterNavigationTypes() {
    // A marker without fields: IsWalkable looks only for its presence on an object or an ancestor.
    ComponentTypes::Register<NavMeshWalkable>();
    ComponentTypes::Register<NavMeshSurface>();
    ComponentTypes::Register<NavMeshAgent>();
}

}  // namespace qf
