// The engine's navigation as a service: the bake after scene activation, the per-frame agent
// update and the NavMesh statics.
#include "engine/navigation/Navigation.h"

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/navigation/internal/Navigator.h"

namespace qf {

// The strings are the names the type builder gets; renaming a member here does not change them.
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

// The stopped flag is not registered, although the copy constructor carries it over.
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

namespace {
// Only one engine runs at a time, so its navigation is remembered to spare the service lookup.
Engine* cachedEngine = nullptr;
// Both pointers are set and cleared together, so a matching engine means the world belongs to it.
NavigationWorld* cachedWorld = nullptr;

NavigationWorld& Current() {
    return NavigationWorld::Of(Engine::Current());
}

// Words for error lines, so that a scene without a name still reads well: "scene 'Level1'" or "the
// running scene".
std::string SceneLabel(Engine& engine) {
    const std::string& name = engine.Scenes().ActiveSceneName();
    return name.empty() ? "the running scene" : "scene '" + name + "'";
}
}  // namespace

NavigationWorld::NavigationWorld(Engine& engine) : navigator(std::make_unique<navigation_internal::Navigator>(engine)) {
    cachedEngine = &engine;
    cachedWorld = this;
}

NavigationWorld::~NavigationWorld() {
    // Another world may have taken over the cache since; its entry must survive the end of this
    // one. Clearing our own keeps Of from returning a destroyed world.
    if (cachedWorld == this) {
        cachedWorld = nullptr;
        cachedEngine = nullptr;
    }
}

// The cached pair answers repeated calls for the same engine. Another engine, or an empty cache,
// leads to the service lookup, and a service is created only when that finds none.
NavigationWorld& NavigationWorld::Of(Engine& engine) {
    if (cachedEngine == &engine && cachedWorld) return *cachedWorld;
    NavigationWorld* w = engine.GetService<NavigationWorld>();
    if (!w) w = &engine.EmplaceService<NavigationWorld>(engine);
    // A newly made world has already entered itself in its constructor; these lines matter for one
    // that was found by the lookup.
    cachedEngine = &engine;
    cachedWorld = w;
    return *w;
}

// The unscaled time is ignored, so agents move by the first, scaled value and slow down with the
// game.
void NavigationWorld::Advance(float deltaTime, float) {
    navigator->Advance(deltaTime);
}

// Settles the mesh for the new scene in three steps: a surface decides the settings, otherwise
// walkable ground or an agent is reason enough to bake with the defaults, otherwise the mesh is
// cleared.
void NavigationWorld::SceneActivated() {
    Engine& engine = Engine::Current();
    const std::string scene = SceneLabel(engine);
    // A surface alone triggers the bake, even in a scene without walkable marks or agents, and a
    // failure is then reported under the surface's object name.
    if (NavMeshSurface* surface = engine.FindObjectOfType<NavMeshSurface>()) {
        Bake(surface->settings, "NavMeshSurface on '" + surface->gameObject->name + "' in " + scene);
        return;
    }
    // A scene that asks nothing of navigation (a menu) is not an error.
    bool wanted = engine.FindObjectOfType<NavMeshWalkable>() || engine.FindObjectOfType<NavMeshAgent>();
    // Clearing in the other case matters as well: without it the previous scene's mesh would stay
    // in use.
    if (wanted)
        Bake(navigator->DefaultSettings(), scene);
    else
        Clear();
}

bool NavigationWorld::Bake(const NavMeshBuildSettings& settings, const std::string& requester) {
    return navigator->Bake(settings, requester);
}

void NavigationWorld::Clear() {
    navigator->Clear();
}
bool NavigationWorld::IsBaked() const {
    return navigator->IsBaked();
}

bool NavigationWorld::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) const {
    return navigator->SamplePosition(position, hit, maxDistance);
}

bool NavigationWorld::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    return navigator->CalculatePath(from, to, corners);
}

void NavigationWorld::DebugTriangles(std::vector<Vector3>& out) const {
    navigator->DebugTriangles(out);
}

NavigationWorld::Statistics NavigationWorld::GetStatistics() const {
    return navigator->GetStatistics();
}

bool NavMeshSurface::BuildNavMesh() {
    // Bakes into the engine running at the time of the call, replacing the mesh all agents share.
    return Current().Bake(settings, "NavMeshSurface on '" + gameObject->name + "'");
}

// Goes through the surface when there is one, so its settings and its object name in the error
// line are used; otherwise the overload below bakes the defaults and names the scene.
bool NavMesh::Bake() {
    Engine& engine = Engine::Current();
    if (NavMeshSurface* surface = engine.FindObjectOfType<NavMeshSurface>()) return surface->BuildNavMesh();
    return Bake(Current().Internal().DefaultSettings());
}

bool NavMesh::Bake(const NavMeshBuildSettings& settings) {
    Engine& engine = Engine::Current();
    return Current().Bake(settings, SceneLabel(engine));
}

void NavMesh::Clear() {
    Current().Clear();
}
// Like the other static calls, even this question creates the navigation service if the engine has
// none yet, and then answers for its new navigator.
bool NavMesh::IsBaked() {
    return Current().IsBaked();
}

bool NavMesh::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) {
    return Current().SamplePosition(position, hit, maxDistance);
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
    return Current().CalculatePath(from, to, corners);
}

void NavMesh::DebugTriangles(std::vector<Vector3>& out) {
    Current().DebugTriangles(out);
}

}  // namespace qf
