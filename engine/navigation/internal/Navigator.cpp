// Baking the navigation mesh with Recast from the scene's colliders, and moving the agents with a
// DetourCrowd over it.
#include "engine/navigation/internal/Navigator.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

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

constexpr unsigned short kWalkFlag = 1;
constexpr float kArrival = 0.05f;  // an agent this close to its path's end has arrived
const Vector3 kPlacementExtents(1, 2, 1);
const Vector3 kDestinationExtents(2, 4, 2);
const Vector3 kWideExtents(8, 16, 8);

// Every polygon the bake makes walkable passes this filter.
const dtQueryFilter& Filter() {
    static const dtQueryFilter filter;
    return filter;
}

struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    Vector3 walkMin{std::numeric_limits<float>::max()};
    Vector3 walkMax{std::numeric_limits<float>::lowest()};
    Vector3 allMin{std::numeric_limits<float>::max()};
    Vector3 allMax{std::numeric_limits<float>::lowest()};
    bool anyWalkable = false;
};

// The box a collider is baked as, in its object's local space.
bool LocalBox(const Collider& c, Vector3& center, Vector3& half) {
    center = c.GetCenter();
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        half = box->GetSize() * 0.5f;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        half = Vector3(sphere->GetRadius());
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        half = Vector3(capsule->GetRadius());
        half[std::clamp(capsule->GetDirection(), 0, 2)] = std::max(capsule->GetRadius(), capsule->GetHeight() * 0.5f);
    } else {
        return false;
    }
    return true;
}

void AddBox(Geometry& g, const Matrix4& m, Vector3 center, Vector3 half, bool walkable, float cosSlope) {
    int base = static_cast<int>(g.verts.size() / 3);
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        Vector3 local = center + half * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        corners[i] = Vector3(m * Vector4(local, 1));
        for (int k = 0; k < 3; ++k) g.verts.push_back(corners[i][k]);
        g.allMin = glm::min(g.allMin, corners[i]);
        g.allMax = glm::max(g.allMax, corners[i]);
        if (walkable) {
            g.walkMin = glm::min(g.walkMin, corners[i]);
            g.walkMax = glm::max(g.walkMax, corners[i]);
        }
    }
    Vector3 middle = Vector3(m * Vector4(center, 1));
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        Vector3 faceMiddle = (corners[f[0]] + corners[f[2]]) * 0.5f;
        for (int t = 0; t < 2; ++t) {
            int a = f[0], b = f[1 + t], c = f[2 + t];
            Vector3 n = glm::cross(corners[b] - corners[a], corners[c] - corners[a]);
            if (glm::dot(n, faceMiddle - middle) < 0) {  // Recast wants normals pointing out
                std::swap(b, c);
                n = -n;
            }
            g.tris.insert(g.tris.end(), {base + a, base + b, base + c});
            float len = glm::length(n);
            bool ground = walkable && len > 0 && n.y / len > cosSlope;
            g.areas.push_back(ground ? RC_WALKABLE_AREA : RC_NULL_AREA);
        }
    }
}

bool IsWalkable(const GameObject& o) {
    for (const GameObject* at = &o; at; at = at->Parent())
        if (at->GetComponent<NavMeshWalkable>()) return true;
    return false;
}

Geometry Collect(Engine& engine, const NavMeshBuildSettings& s) {
    Geometry g;
    const float cosSlope = std::cos(glm::radians(std::clamp(s.agentMaxSlope, 0.0f, 89.9f)));
    for (Collider* c : engine.FindObjectsOfType<Collider>()) {
        if (!c->IsActiveAndEnabled() || !c->IsInWorld() || c->IsTrigger() || c->GetAttachedRigidbody() ||
            dynamic_cast<CharacterController*>(c))
            continue;
        Vector3 center, half;
        if (!LocalBox(*c, center, half)) continue;
        bool walkable = IsWalkable(*c->gameObject);
        g.anyWalkable |= walkable;
        AddBox(g, c->transform->LocalToWorld(), center, half, walkable, cosSlope);
    }
    return g;
}

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

}  // namespace

Navigator::Navigator(Engine& e) : engine(e) {
    slots.reserve(64);
}

Navigator::~Navigator() {
    DropMesh();
    for (auto& s : slots) s->agent->slot = nullptr;
}

// ---- baking ------------------------------------------------------------------------------------

void Navigator::DropMesh() {
    for (auto& s : slots) s->crowdIndex = -1;
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    polygons = 0;
}

void Navigator::Clear() {
    DropMesh();
}

bool Navigator::MakeCrowd() {
    crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(crowdCapacity, 2.0f, mesh)) return false;
    // Cheap avoidance keeps a crowd of twenty within a small part of a frame.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    return true;
}

bool Navigator::Bake(const NavMeshBuildSettings& s, const std::string& requester) {
    auto started = std::chrono::steady_clock::now();
    DropMesh();
    Geometry g = Collect(engine, s);
    auto fail = [&](const std::string& why) {
        PlatformLog::Error("Navigation: the bake for " + requester + " " + why + "; agents stay off the mesh");
        for (auto& slot : slots) slot->hasPath = slot->pending = false;
        return false;
    };
    if (!g.anyWalkable)
        return fail(
            "found nothing to walk on (no active solid collider without a Rigidbody on or under a "
            "NavMeshWalkable)");
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || !(s.agentRadius >= 0))
        return fail("has a cell size, cell height or agent size that is not above 0");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    float pad = s.agentRadius + cfg.cs * 2;
    cfg.bmin[0] = g.walkMin.x - pad;
    cfg.bmin[1] = g.walkMin.y - 1;
    cfg.bmin[2] = g.walkMin.z - pad;
    cfg.bmax[0] = g.walkMax.x + pad;
    cfg.bmax[1] = std::max(g.allMax.y, g.walkMax.y + s.agentHeight) + 1;
    cfg.bmax[2] = g.walkMax.z + pad;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (double(cfg.width) * cfg.height > 16.0e6) return fail("covers too large an area for its cell size");

    rcContext ctx(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("could not allocate its height field");
    const int nverts = static_cast<int>(g.verts.size() / 3), ntris = static_cast<int>(g.areas.size());
    rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), g.areas.data(), ntris, *solid, cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("could not build its compact height field");
    solid.reset();
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("could not split the ground into regions");
    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("could not trace the ground's outlines");
    PolyMesh poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return fail("could not build polygons");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return fail("could not build the mesh heights");
    if (poly->npolys == 0)
        return fail("leaves no ground wide enough for an agent of radius " + std::to_string(s.agentRadius));
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("could not pack the mesh");
    mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        DropMesh();
        return fail("could not load the mesh");
    }
    query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, 2048)) || !MakeCrowd()) {
        DropMesh();
        return fail("could not set up path finding");
    }
    polygons = poly->npolys;

    for (auto& slot : slots) {
        Place(*slot, slot->agent->transform->GetPosition());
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
    if (!query) return false;
    dtPolyRef found = 0;
    float nearest[3];
    if (dtStatusFailed(query->findNearestPoly(&point.x, &halfExtents.x, &Filter(), &found, nearest)) || !found)
        return false;
    onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
    ref = found;
    return true;
}

bool Navigator::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) const {
    hit = {};
    Vector3 onMesh;
    unsigned int ref;
    if (!(maxDistance >= 0) || !Project(position, Vector3(maxDistance), onMesh, ref)) return false;
    float d = glm::length(onMesh - position);
    if (d > maxDistance) return false;
    hit = {onMesh, d, true};
    return true;
}

bool Navigator::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    constexpr int kMaxPolys = 256;
    const Vector3 reach(2, 4, 2);
    Vector3 start, end;
    unsigned int startRef = 0, endRef = 0;
    if (!Project(from, reach, start, startRef) || !Project(to, reach, end, endRef)) return false;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    if (dtStatusFailed(query->findPath(startRef, endRef, &start.x, &end.x, &Filter(), polys, &polyCount, kMaxPolys)) ||
        polyCount == 0)
        return false;
    // A partial path ends on the polygon nearest the target: walk to its closest point.
    Vector3 last = end;
    if (polys[polyCount - 1] != endRef) query->closestPointOnPoly(polys[polyCount - 1], &end.x, &last.x, nullptr);
    float straight[kMaxPolys * 3];
    int count = 0;
    if (dtStatusFailed(query->findStraightPath(&start.x, &last.x, polys, polyCount, straight, nullptr, nullptr, &count,
                                               kMaxPolys)))
        return false;
    for (int i = 0; i < count; ++i) corners.emplace_back(straight[i * 3u], straight[i * 3u + 1], straight[i * 3u + 2]);
    return polys[polyCount - 1] == endRef;
}

namespace {
// A corner of a detail triangle: indices below the polygon's own vertex count name its corners,
// the rest name the extra height samples the detail mesh added inside it.
Vector3 DetailVertex(const dtMeshTile& tile, const dtPoly& poly, const dtPolyDetail& detail, unsigned char index) {
    const float* v = index < poly.vertCount ? &tile.verts[size_t(poly.verts[index]) * 3]
                                            : &tile.detailVerts[size_t(detail.vertBase + index - poly.vertCount) * 3];
    return {v[0], v[1], v[2]};
}

void AppendTileTriangles(const dtMeshTile& tile, std::vector<Vector3>& out) {
    for (int p = 0; p < tile.header->polyCount; ++p) {
        const dtPoly& poly = tile.polys[p];
        if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;  // a link, not ground
        const dtPolyDetail& detail = tile.detailMeshes[p];
        for (int t = 0; t < detail.triCount; ++t) {
            const unsigned char* tri = &tile.detailTris[size_t(detail.triBase + t) * 4];
            for (int k = 0; k < 3; ++k) out.push_back(DetailVertex(tile, poly, detail, tri[k]));
        }
    }
}
}  // namespace

void Navigator::DebugTriangles(std::vector<Vector3>& out) const {
    out.clear();
    if (!mesh) return;
    const dtNavMesh& baked = *mesh;
    for (int i = 0; i < baked.getMaxTiles(); ++i) {
        const dtMeshTile* tile = baked.getTile(i);
        if (tile && tile->header) AppendTileTriangles(*tile, out);
    }
}

NavigationWorld::Statistics Navigator::GetStatistics() const {
    return {static_cast<int>(slots.size()), polygons, lastBakeMilliseconds};
}

// ---- agents ------------------------------------------------------------------------------------

namespace {
dtCrowdAgentParams ParamsFor(const NavMeshAgent& a, bool halted, void* user) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a.GetRadius());
    p.height = std::max(0.01f, a.GetHeight());
    p.maxAcceleration = std::max(0.0f, a.GetAcceleration());
    p.maxSpeed = halted ? 0 : std::max(0.0f, a.GetSpeed());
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

bool Navigator::GrowCrowd() {
    struct Walker {
        AgentSlot* slot;
        Vector3 position, velocity, desired;
    };
    std::vector<Walker> walkers;
    for (auto& s : slots)
        if (s->crowdIndex >= 0) {
            const dtCrowdAgent* ag = crowd->getAgent(s->crowdIndex);
            walkers.push_back({s.get(), Vector3(ag->npos[0], ag->npos[1], ag->npos[2]),
                               Vector3(ag->vel[0], ag->vel[1], ag->vel[2]),
                               Vector3(ag->dvel[0], ag->dvel[1], ag->dvel[2])});
        }
    dtCrowd* old = crowd;
    crowdCapacity *= 2;
    if (!MakeCrowd()) {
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
        dtVcopy(ag->vel, &w.velocity.x);
        dtVcopy(ag->dvel, &w.desired.x);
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
    agent.slot = slot.get();
    Place(*slot, agent.transform->GetPosition());
    slots.push_back(std::move(slot));
}

void Navigator::RemoveAgent(NavMeshAgent& agent) {
    AgentSlot* slot = agent.slot;
    if (!slot) return;
    Unplace(*slot);
    agent.slot = nullptr;
    auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& p) { return p.get() == slot; });
    if (it == slots.end()) return;
    spareSlots.push_back(std::move(*it));
    slots.erase(it);
}

void Navigator::Place(AgentSlot& slot, Vector3 position) {
    slot.crowdIndex = -1;
    Transform& t = *slot.agent->transform;
    slot.lastWritten = t.GetPosition();
    Vector3 onMesh;
    unsigned int ref;
    if (!crowd || !Project(position - Vector3(0, slot.agent->GetBaseOffset(), 0), kPlacementExtents, onMesh, ref))
        return;
    bool halted = slot.agent->IsStopped() || slot.arrived;
    dtCrowdAgentParams params = ParamsFor(*slot.agent, halted, &slot);
    int index = crowd->addAgent(&onMesh.x, &params);
    if (index < 0 && GrowCrowd()) index = crowd->addAgent(&onMesh.x, &params);
    if (index < 0) {
        PlatformLog::Error("Navigation: NavMeshAgent on '" + slot.agent->gameObject->name +
                           "' finds no room in the crowd (" + std::to_string(crowdCapacity) + " agents)");
        return;
    }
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
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

void Navigator::SettingsChanged(NavMeshAgent& agent) {
    if (agent.slot) ApplyParameters(*agent.slot);
}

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
    slot.remainingFrame = ~uint64_t(0);
}

bool Navigator::SetDestination(NavMeshAgent& agent, Vector3 target) {
    AgentSlot* slot = agent.slot;
    if (!slot) return false;
    if (slot->crowdIndex < 0) {
        if (!slot->loggedOffMesh)
            PlatformLog::Error("Navigation: NavMeshAgent on '" + agent.gameObject->name +
                               "' is not on a navigation mesh; its destination is ignored");
        slot->loggedOffMesh = true;
        return false;
    }
    Vector3 onMesh;
    unsigned int ref;
    if (!Project(target, kDestinationExtents, onMesh, ref) && !Project(target, kWideExtents, onMesh, ref)) return false;
    slot->destination = onMesh;
    slot->hasDestination = true;
    slot->arrived = false;
    RequestPath(*slot);
    ApplyParameters(*slot);
    return slot->pending;
}

void Navigator::SetStopped(NavMeshAgent& agent) {
    AgentSlot* slot = agent.slot;
    if (!slot) return;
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
    if (slot.pending) return std::numeric_limits<float>::infinity();
    if (!slot.hasPath || !crowd || slot.crowdIndex < 0) return 0;
    uint64_t frame = Time::FrameCount();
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
    const dtPathCorridor& corridor = ag->corridor;
    int count = 0;
    constexpr int kMaxPoints = static_cast<int>(std::tuple_size_v<decltype(straight)> / 3);
    query->findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                            straight.data(), nullptr, nullptr, &count, kMaxPoints);
    float total = 0;
    const float* previous = corridor.getPos();
    for (int i = 0; i < count; ++i) {
        total += dtVdist(previous, &straight[size_t(i) * 3]);
        previous = &straight[size_t(i) * 3];
    }
    if (count == kMaxPoints) total += dtVdist(previous, corridor.getTarget());
    slot.remaining = total;
    slot.remainingFrame = frame;
    return total;
}

Vector3 Navigator::DesiredVelocity(const AgentSlot& slot) const {
    if (!crowd || slot.crowdIndex < 0) return Vector3(0);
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
    if (!crowd || !(dt > 0)) return;
    for (auto& s : slots) {
        if (s->crowdIndex < 0) continue;
        Vector3 p = s->agent->transform->GetPosition();
        if (glm::length(p - s->lastWritten) > 1e-4f) {  // moved by code: carry the agent along
            Unplace(*s);
            Place(*s, p);
            if (s->crowdIndex >= 0 && s->hasDestination) RequestPath(*s);
        }
    }
    crowd->update(dt, nullptr);
    for (auto& sp : slots) {
        AgentSlot& s = *sp;
        if (s.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd->getAgent(s.crowdIndex);
        if (s.pending) {
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                s.pending = false;
                s.hasPath = true;
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
                s.pending = false;
                s.hasPath = false;
            }
        }
        s.remainingFrame = ~uint64_t(0);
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
    s.lastWritten = t.GetPosition();
    if (!a.UpdatesRotation() || !(a.GetAngularSpeed() > 0)) return;
    Vector3 heading(ag->vel[0], 0, ag->vel[2]);
    if (glm::length(heading) < 0.05f) return;
    t.SetRotation(math::RotateTowards(t.GetRotation(), math::LookRotation(heading), a.GetAngularSpeed() * dt));
}

}  // namespace qf::navigation_internal
