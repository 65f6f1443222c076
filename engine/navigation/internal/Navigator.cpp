// Baking the scene's navigation mesh from its colliders, and moving the agents with a DetourCrowd
// over it.
#include "engine/navigation/internal/Navigator.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace qf::navigation_internal {
namespace {

// Keeps one baked mesh, a DetourCrowd on it and a slot for each registered agent, whose crowdIndex
// is its entry in the crowd or -1 when it is off the mesh. Bake replaces mesh and crowd together,
// then puts the agents back through Place and asks again for remembered destinations. A
// destination passes through RequestPath and stays pending until Advance reads the crowd's answer.
// Advance first carries along agents that other code has moved, then updates the crowd, settles
// paths and arrivals, and writes the transforms.
constexpr float kArrival = 0.05f;  // an agent this close to its path's end has arrived
// Half sizes of search boxes with y up: ground to stand on must be close, a destination may be
// further off, and the wide box is the second try of SetDestination.
const Vector3 kPlacementExtents(1, 2, 1);
const Vector3 kDestinationExtents(2, 4, 2);
const Vector3 kWideExtents(8, 16, 8);

}  // namespace

Navigator::Navigator(Engine& e) : engine(e) {
    slots.reserve(64);
}

Navigator::~Navigator() {
    DropMesh();
    // The slots die with this object while an agent may live on, so its pointer is cleared.
    for (auto& s : slots) s->agent->slot = nullptr;
}

// ---- baking ------------------------------------------------------------------------------------

void Navigator::DropMesh() {
    // An index has meaning only in the crowd that gave it. The crowd refers to the mesh, so it is
    // freed before the mesh. Destinations stay in the slots for the next bake.
    for (auto& s : slots) s->crowdIndex = -1;
    dtFreeCrowd(crowd);
    crowd = nullptr;
    baked.reset();
}

void Navigator::Clear() {
    DropMesh();
}

// Needs a baked mesh. After a failure crowd may be null or allocated without being set up, and the
// caller has to free it. The 2.0 is the largest agent radius the crowd is laid out for.
bool Navigator::MakeCrowd() {
    crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(crowdCapacity, 2.0f, &baked->Mesh())) return false;
    // Cheap avoidance keeps a crowd of twenty within a small part of a frame.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    // Sets how many directions, rings and refinement passes are sampled for a velocity. They go
    // into set 0, the one ParamsFor selects.
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    return true;
}
// The old mesh goes before the new one is tried, so after a failed bake there is none, and queries
// fail until a later bake succeeds.
bool Navigator::Bake(const NavMeshBuildSettings& s, const std::string& requester) {
    auto started = std::chrono::steady_clock::now();
    DropMesh();
    std::vector<BakedMesh::Source> sources;
    for (Collider* c : engine.FindObjectsOfType<Collider>()) {
        // The mesh does not follow colliders after the bake, so those moved by a Rigidbody or a
        // CharacterController are left out, and so are triggers.
        if (!c->IsActiveAndEnabled() || !c->IsInWorld() || c->IsTrigger() || c->GetAttachedRigidbody() ||
            dynamic_cast<CharacterController*>(c))
            continue;
        sources.push_back({c, IsWalkable(*c->gameObject)});
    }
    std::string why;
    baked = BakedMesh::Bake(sources, s, why);
    // DropMesh also resets baked, so a crowd that fails is reported by the branch below like a
    // failed mesh.
    if (baked && !MakeCrowd()) {
        DropMesh();
        why = "could not set up path finding";
    }
    if (!baked) {
        PlatformLog::Error("Navigation: the bake for " + requester + " " + why + "; agents stay off the mesh");
        // hasDestination is kept, so the next successful bake can send the agent on its way again.
        for (auto& slot : slots) slot->hasPath = slot->pending = false;
        return false;
    }
    for (auto& slot : slots) {
        Place(*slot, slot->agent->transform->GetPosition());
        // The arrived flag survives a bake: an agent already at its goal gets its path back but
        // keeps a top speed of 0.
        if (slot->hasDestination && slot->crowdIndex >= 0)
            RequestPath(*slot);
        else
            slot->hasPath = slot->pending = false;
    }
    lastBakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return true;
}

bool Navigator::Project(Vector3 point, Vector3 halfExtents, Vector3& onMesh, unsigned int& ref) const {
    return baked && baked->Project(point, halfExtents, onMesh, ref);
}

bool Navigator::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) const {
    hit = {};
    return baked && baked->SamplePosition(position, hit, maxDistance);
}

bool Navigator::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    return baked && baked->CalculatePath(from, to, corners);
}

void Navigator::DebugTriangles(std::vector<Vector3>& out) const {
    out.clear();
    if (baked) baked->DebugTriangles(out);
}

NavigationWorld::Statistics Navigator::GetStatistics() const {
    // The first number counts registered agents, including those off the mesh.
    return {static_cast<int>(slots.size()), baked ? baked->Polygons() : 0, lastBakeMilliseconds};
}

// ---- agents ------------------------------------------------------------------------------------

namespace {
// Settings below their floor are raised, so a radius of 0 becomes 0.01. A halted agent gets a top
// speed of 0 but stays in the crowd, where others still steer round it.
dtCrowdAgentParams ParamsFor(const NavMeshAgent& a, bool halted, void* user) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a.GetRadius());
    p.height = std::max(0.01f, a.GetHeight());
    p.maxAcceleration = std::max(0.0f, a.GetAcceleration());
    p.maxSpeed = halted ? 0 : std::max(0.0f, a.GetSpeed());
    // The range for noticing neighbours and walls grows with the agent: a radius of 0.5 looks 6
    // units around.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    // Corners are string-pulled every frame anyway; straightening the corridor by ray casts each
    // frame as well costs more than it gives on small levels.
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = user;
    return p;
}
}  // namespace

// The capacity of a DetourCrowd is fixed when it is set up, so growing means building one twice as
// large and moving the agents over. When that fails, the old crowd and its indices remain in use.
bool Navigator::GrowCrowd() {
    struct Walker {
        AgentSlot* slot;
        Vector3 position, velocity, desired;
    };
    std::vector<Walker> walkers;
    for (auto& s : slots)
        if (s->crowdIndex >= 0) {
            // The agent's state lives inside the old crowd, so it is copied out before that crowd
            // is freed.
            const dtCrowdAgent* ag = crowd->getAgent(s->crowdIndex);
            walkers.push_back({s.get(), Vector3(ag->npos[0], ag->npos[1], ag->npos[2]),
                               Vector3(ag->vel[0], ag->vel[1], ag->vel[2]),
                               Vector3(ag->dvel[0], ag->dvel[1], ag->dvel[2])});
        }
    dtCrowd* old = crowd;
    crowdCapacity *= 2;
    if (!MakeCrowd()) {
        // MakeCrowd has overwritten crowd, so its failed attempt is freed before the old one is
        // put back.
        dtFreeCrowd(crowd);
        crowd = old;
        crowdCapacity /= 2;
        return false;
    }
    dtFreeCrowd(old);
    // Every agent walks on from where it was, at its speed, towards its destination.
    for (const Walker& w : walkers) {
        AgentSlot& s = *w.slot;
        bool halted = s.agent->IsStopped() || s.arrived;
        dtCrowdAgentParams params = ParamsFor(*s.agent, halted, &s);
        s.crowdIndex = crowd->addAgent(&w.position.x, &params);
        if (s.crowdIndex < 0) continue;
        dtCrowdAgent* ag = crowd->getEditableAgent(s.crowdIndex);
        // addAgent starts an agent at rest. Without the saved velocities, walking agents would
        // stop short whenever the crowd grew.
        dtVcopy(ag->vel, &w.velocity.x);
        dtVcopy(ag->dvel, &w.desired.x);
        // The new entry has no target, so a path being walked or awaited is requested afresh.
        if (s.hasDestination && (s.pending || s.hasPath)) RequestPath(s);
    }
    return true;
}

void Navigator::AddAgent(NavMeshAgent& agent) {
    if (agent.slot) return;
    // An agent switched off and on again (an enemy's cycle) reuses a slot instead of a new one.
    std::unique_ptr<AgentSlot> slot;
    if (spareSlots.empty()) {
        slot = std::make_unique<AgentSlot>();
    } else {
        slot = std::move(spareSlots.back());
        spareSlots.pop_back();
        *slot = AgentSlot{};
    }
    slot->agent = &agent;
    // The slot sits on the heap behind a unique_ptr, so this pointer stays good while the vector
    // grows or loses entries.
    agent.slot = slot.get();
    Place(*slot, agent.transform->GetPosition());
    slots.push_back(std::move(slot));
}

void Navigator::RemoveAgent(NavMeshAgent& agent) {
    AgentSlot* slot = agent.slot;
    if (!slot) return;
    // The crowd entry carries a pointer to the slot as its user data, so it is removed before the
    // slot can be reused.
    Unplace(*slot);
    agent.slot = nullptr;
    auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& p) { return p.get() == slot; });
    if (it == slots.end()) return;
    spareSlots.push_back(std::move(*it));
    slots.erase(it);
}

// Puts the slot into the crowd, or leaves its index at -1 when there is no crowd, no ground near
// or no room. It does not remove an earlier entry, so a caller must first use Unplace or have
// dropped the crowd.
void Navigator::Place(AgentSlot& slot, Vector3 position) {
    slot.crowdIndex = -1;
    Transform& t = *slot.agent->transform;
    // Holds the transform's own position rather than the point on the mesh, so that Advance does
    // not take the difference for a move by other code.
    slot.lastWritten = t.GetPosition();
    Vector3 onMesh;
    unsigned int ref;
    // The transform sits the base offset above the ground: at height 5 with an offset of 1, the
    // mesh is searched around height 4.
    if (!crowd || !Project(position - Vector3(0, slot.agent->GetBaseOffset(), 0), kPlacementExtents, onMesh, ref))
        return;
    bool halted = slot.agent->IsStopped() || slot.arrived;
    dtCrowdAgentParams params = ParamsFor(*slot.agent, halted, &slot);
    int index = crowd->addAgent(&onMesh.x, &params);
    // A full crowd returns -1. Growing replaces crowd but keeps the mesh, so the same point can be
    // tried again.
    if (index < 0 && GrowCrowd()) index = crowd->addAgent(&onMesh.x, &params);
    if (index < 0) {
        PlatformLog::Error("Navigation: NavMeshAgent on '" + slot.agent->gameObject->name +
                           "' finds no room in the crowd (" + std::to_string(crowdCapacity) + " agents)");
        return;
    }
    // The crowd also accepts an agent for which it found no polygon, in a state that does not
    // walk. Such an entry is taken out again.
    if (crowd->getAgent(index)->state != DT_CROWDAGENT_STATE_WALKING) {
        crowd->removeAgent(index);
        return;
    }
    slot.crowdIndex = index;
}

void Navigator::Unplace(AgentSlot& slot) {
    if (crowd && slot.crowdIndex >= 0) crowd->removeAgent(slot.crowdIndex);
    slot.crowdIndex = -1;
}

// Arrival halts an agent just as IsStopped does, so changing a setting does not set an arrived
// agent moving again.
void Navigator::ApplyParameters(AgentSlot& slot) {
    if (!crowd || slot.crowdIndex < 0) return;
    bool halted = slot.agent->IsStopped() || slot.arrived;
    dtCrowdAgentParams params = ParamsFor(*slot.agent, halted, &slot);
    crowd->updateAgentParameters(slot.crowdIndex, &params);
}

void Navigator::Halt(AgentSlot& slot) {
    ApplyParameters(slot);
    if (!crowd || slot.crowdIndex < 0) return;
    dtCrowdAgent* ag = crowd->getEditableAgent(slot.crowdIndex);
    // A top speed of 0 alone would let the agent slow down at its acceleration; clearing the
    // velocities stops it at once. The crowd keeps its target.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

void Navigator::SettingsChanged(NavMeshAgent& agent) {
    if (agent.slot) ApplyParameters(*agent.slot);
}

// Needs a crowd and a slot placed in it. The destination is projected again because a polygon
// reference from before a bake means nothing on the new mesh.
void Navigator::RequestPath(AgentSlot& slot) {
    Vector3 onMesh;
    unsigned int ref;
    if (!Project(slot.destination, kDestinationExtents, onMesh, ref) ||
        !crowd->requestMoveTarget(slot.crowdIndex, ref, &onMesh.x)) {
        slot.pending = slot.hasPath = false;
        return;
    }
    slot.destination = onMesh;
    slot.pending = true;
    // A frame number with all bits set marks the stored distance as out of date.
    slot.remainingFrame = ~uint64_t(0);
}

// Returns whether a path was requested, not whether one exists: the answer arrives during later
// calls of Advance.
bool Navigator::SetDestination(NavMeshAgent& agent, Vector3 target) {
    AgentSlot* slot = agent.slot;
    if (!slot) return false;
    if (slot->crowdIndex < 0) {
        // Logged once for a slot, so code that sets a destination every frame does not flood the
        // log.
        if (!slot->loggedOffMesh)
            PlatformLog::Error("Navigation: NavMeshAgent on '" + agent.gameObject->name +
                               "' is not on a navigation mesh; its destination is ignored");
        slot->loggedOffMesh = true;
        return false;
    }
    Vector3 onMesh;
    unsigned int ref;
    // A target 5 units beyond an edge misses the first box and is caught by the wide one. The
    // point on the mesh is stored rather than the target, since RequestPath searches the smaller
    // box alone.
    if (!Project(target, kDestinationExtents, onMesh, ref) && !Project(target, kWideExtents, onMesh, ref)) return false;
    slot->destination = onMesh;
    slot->hasDestination = true;
    slot->arrived = false;
    RequestPath(*slot);
    // Comes after arrived is cleared; otherwise an agent that had reached its last goal would keep
    // a top speed of 0.
    ApplyParameters(*slot);
    return slot->pending;
}

void Navigator::SetStopped(NavMeshAgent& agent) {
    AgentSlot* slot = agent.slot;
    if (!slot) return;
    // Resuming needs no new request, because the crowd kept the target while the agent stood.
    if (agent.IsStopped())
        Halt(*slot);
    else
        ApplyParameters(*slot);
}

void Navigator::ResetPath(NavMeshAgent& agent) {
    AgentSlot* slot = agent.slot;
    if (!slot) return;
    if (crowd && slot->crowdIndex >= 0) crowd->resetMoveTarget(slot->crowdIndex);
    slot->hasDestination = slot->hasPath = slot->pending = slot->arrived = false;
    ApplyParameters(*slot);
}

// Forgets the destination in any case. If no ground is near the new position, the agent has
// already left the crowd and its transform is not moved.
bool Navigator::Warp(NavMeshAgent& agent, Vector3 position) {
    AgentSlot* slot = agent.slot;
    if (!slot) return false;
    Unplace(*slot);
    slot->hasDestination = slot->hasPath = slot->pending = slot->arrived = false;
    Place(*slot, position);
    if (slot->crowdIndex < 0) return false;
    const float* p = crowd->getAgent(slot->crowdIndex)->npos;
    agent.transform->SetPosition({p[0], p[1] + agent.GetBaseOffset(), p[2]});
    slot->lastWritten = agent.transform->GetPosition();
    return true;
}

float Navigator::RemainingDistance(const AgentSlot& slot) const {
    // Infinity keeps a caller that compares with a stopping distance from taking an unanswered
    // request for an arrival.
    if (slot.pending) return std::numeric_limits<float>::infinity();
    if (!slot.hasPath || !crowd || slot.crowdIndex < 0) return 0;
    uint64_t frame = Time::FrameCount();
    // The sum is kept for the frame, so repeated questions do not walk the path again.
    if (slot.remainingFrame == frame) return slot.remaining;
    const dtCrowdAgent* ag = crowd->getAgent(slot.crowdIndex);
    if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        // The crowd's corners of this frame already reach the end of the path.
        float total = 0;
        const float* previous = ag->npos;
        for (int i = 0; i < ag->ncorners; ++i) {
            total += dtVdist(previous, &ag->cornerVerts[static_cast<size_t>(i) * 3]);
            previous = &ag->cornerVerts[static_cast<size_t>(i) * 3];
        }
        slot.remaining = total;
        slot.remainingFrame = Time::FrameCount();
        return total;
    }
    // The crowd keeps just the next few corners. When they stop short of the goal, the whole
    // corridor is pulled straight to measure it.
    const dtPathCorridor& corridor = ag->corridor;
    int count = 0;
    constexpr int kMaxPoints = static_cast<int>(std::tuple_size_v<decltype(straight)> / 3);
    baked->Query().findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                    corridor.getPathCount(), straight.data(), nullptr, nullptr, &count, kMaxPoints);
    float total = 0;
    const float* previous = corridor.getPos();
    for (int i = 0; i < count; ++i) {
        total += dtVdist(previous, &straight[size_t(i) * 3]);
        previous = &straight[size_t(i) * 3];
    }
    // A full buffer may have cut the path short, so the rest is estimated as a straight line from
    // the last point. It adds 0 if that point is the target.
    if (count == kMaxPoints) total += dtVdist(previous, corridor.getTarget());
    slot.remaining = total;
    slot.remainingFrame = frame;
    return total;
}

Vector3 Navigator::DesiredVelocity(const AgentSlot& slot) const {
    if (!crowd || slot.crowdIndex < 0) return Vector3(0);
    // This is the velocity the path asks for, before avoidance and the acceleration limit turn it
    // into the actual one.
    const float* v = crowd->getAgent(slot.crowdIndex)->dvel;
    return {v[0], v[1], v[2]};
}

Vector3 Navigator::Velocity(const AgentSlot& slot) const {
    if (!crowd || slot.crowdIndex < 0) return Vector3(0);
    const float* v = crowd->getAgent(slot.crowdIndex)->vel;
    return {v[0], v[1], v[2]};
}

// ---- the frame ---------------------------------------------------------------------------------

void Navigator::Advance(float dt) {
    // A step of 0 or NaN leaves the crowd and the transforms as they are.
    if (!crowd || !(dt > 0)) return;
    for (auto& s : slots) {
        if (s->crowdIndex < 0) continue;
        Vector3 p = s->agent->transform->GetPosition();
        if (glm::length(p - s->lastWritten) > 1e-4f) {  // moved by code: carry the agent along
            Unplace(*s);
            Place(*s, p);
            // The new entry has no target yet. If Place found no ground, the slot stays out of the
            // crowd, and Advance skips it until something places it again.
            if (s->crowdIndex >= 0 && s->hasDestination) RequestPath(*s);
        }
    }
    crowd->update(dt, nullptr);
    for (auto& sp : slots) {
        AgentSlot& s = *sp;
        if (s.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd->getAgent(s.crowdIndex);
        // Any target state not named here means the search is still running, and the slot stays
        // pending.
        if (s.pending) {
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                s.pending = false;
                s.hasPath = true;
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
                s.pending = false;
                s.hasPath = false;
            }
        }
        // The update has moved the agent, so a distance stored earlier in this frame no longer
        // holds.
        s.remainingFrame = ~uint64_t(0);
        // The floor of kArrival lets an agent with a stopping distance of 0 arrive too. Testing
        // arrived makes Halt run once for a destination.
        if (s.hasPath && !s.pending && !s.arrived &&
            RemainingDistance(s) <= std::max(s.agent->GetStoppingDistance(), kArrival)) {
            s.arrived = true;
            Halt(s);
        }
        WriteTransform(s, dt);
    }
}

void Navigator::WriteTransform(AgentSlot& s, float dt) {
    const dtCrowdAgent* ag = crowd->getAgent(s.crowdIndex);
    NavMeshAgent& a = *s.agent;
    Transform& t = *a.transform;
    t.SetPosition({ag->npos[0], ag->npos[1] + a.GetBaseOffset(), ag->npos[2]});
    // Read back rather than reused, so that rounding in the transform does not look like a move by
    // other code in the next Advance.
    s.lastWritten = t.GetPosition();
    if (!a.UpdatesRotation() || !(a.GetAngularSpeed() > 0)) return;
    // Leaving out the height keeps the agent upright on slopes. Below a speed of 0.05 the heading
    // says little, so the rotation stays.
    Vector3 heading(ag->vel[0], 0, ag->vel[2]);
    if (glm::length(heading) < 0.05f) return;
    t.SetRotation(math::RotateTowards(t.GetRotation(), math::LookRotation(heading), a.GetAngularSpeed() * dt));
}

}  // namespace qf::navigation_internal
