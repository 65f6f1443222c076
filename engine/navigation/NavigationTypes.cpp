// The navigation components in templates, with their fields by the names templates use.
#include "engine/content/Content.h"
#include "engine/navigation/Navigation.h"

namespace qf {

// The strings are the names templates use, so changing one breaks the templates that set it.
// Renaming a member only needs its pointer changed here.
void NavMeshBuildSettings::Reflect(TypeBuilder<NavMeshBuildSettings>& type) {
    type.Field("agentRadius", &NavMeshBuildSettings::agentRadius)
        .Field("agentHeight", &NavMeshBuildSettings::agentHeight)
        .Field("agentMaxClimb", &NavMeshBuildSettings::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshBuildSettings::agentMaxSlope)
        .Field("cellSize", &NavMeshBuildSettings::cellSize)
        .Field("cellHeight", &NavMeshBuildSettings::cellHeight)
        .Field("minRegionArea", &NavMeshBuildSettings::minRegionArea);
}

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& type) {
    type.Field("settings", &NavMeshSurface::settings).Method("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

// Fields are bound by member pointer, so a value set this way does not pass through the setters.
// Negative speeds and sizes are clamped later, when ParamsFor builds the crowd's parameters. The
// stopped flag and the slot pointer are left out because they are runtime state.
void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& type) {
    type.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}

void RegisterNavigationTypes() {
    // A marker without fields: IsWalkable looks only for its presence on an object or an ancestor.
    ComponentTypes::Register<NavMeshWalkable>();
    ComponentTypes::Register<NavMeshSurface>();
    ComponentTypes::Register<NavMeshAgent>();
}

}  // namespace qf
