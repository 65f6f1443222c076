// Baking a navigation mesh with Recast from collider boxes, and the Detour queries on it.
#include "engine/navigation/internal/BakedMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace qf::navigation_internal {

namespace {

// Each usable collider becomes a box of twelve triangles, and Bake passes these through Recast's
// stages into one Detour tile. The stages run in a fixed order because each reads the output of
// the one before, and a stage reported as failed ends the bake with null and a reason. An instance
// that Bake returns has both its mesh and its query, so the query methods use them untested.
// SamplePosition and CalculatePath start with Project, which turns a world point into a polygon
// and a point on it.
constexpr unsigned short kWalkFlag = 1;

// Every polygon the bake makes walkable passes this filter.
const dtQueryFilter& Filter() {
    static const dtQueryFilter filter;
    return filter;
}

// Triangles in the form Recast reads: three floats a vertex, three indices and one area a
// triangle. The walk bounds cover walkable boxes and the other bounds cover all boxes. Both start
// inverted, so the first corner replaces them.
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
        // The direction is clamped because it indexes the vector. The height includes the round
        // ends: radius 0.5 and height 2 give a half length of 1, and a height below the diameter
        // falls back to the radius.
        half[std::clamp(capsule->GetDirection(), 0, 2)] = std::max(capsule->GetRadius(), capsule->GetHeight() * 0.5f);
    } else {
        // The caller skips any other shape, which then is neither ground nor obstacle.
        return false;
    }
    return true;
}

void AddBox(Geometry& g, const Matrix4& m, Vector3 center, Vector3 half, bool walkable, float cosSlope) {
    // The face table counts corners from 0 for each box. After two boxes the base is 16, so corner
    // 3 becomes vertex 19.
    int base = static_cast<int>(g.verts.size() / 3);
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the side on x, y and z: corner 5 lies at +x, -y, +z.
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
    // Each row walks round one face, so its entries 0 and 2 are opposite corners and their
    // midpoint is the middle of the face.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        Vector3 faceMiddle = (corners[f[0]] + corners[f[2]]) * 0.5f;
        for (int t = 0; t < 2; ++t) {
            int a = f[0], b = f[1 + t], c = f[2 + t];
            Vector3 n = glm::cross(corners[b] - corners[a], corners[c] - corners[a]);
            // Comparing with the box's middle also settles the winding of a box mirrored by a
            // negative scale.
            if (glm::dot(n, faceMiddle - middle) < 0) {  // Recast wants normals pointing out
                std::swap(b, c);
                n = -n;
            }
            g.tris.insert(g.tris.end(), {base + a, base + b, base + c});
            float len = glm::length(n);
            // A flattened box has faces without area, so the length is tested before the division.
            // At a slope limit of 45 degrees cosSlope is about 0.707: a top tilted by 30 degrees
            // has 0.866 and is ground, while an upright side has 0.
            bool ground = walkable && len > 0 && n.y / len > cosSlope;
            g.areas.push_back(ground ? RC_WALKABLE_AREA : RC_NULL_AREA);
        }
    }
}

// Makes a Recast free function the deleter, so an early return from Bake releases the stages built
// so far.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// A corner of a detail triangle: indices below the polygon's own vertex count name its corners,
// the rest name the extra height samples the detail mesh added inside it.
Vector3 DetailVertex(const dtMeshTile& tile, const dtPoly& poly, const dtPolyDetail& detail, unsigned char index) {
    // With 5 corners and a vertBase of 40, index 3 reads the polygon's own corner 3 and index 7
    // reads detail vertex 42.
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
            // A detail triangle takes four bytes: three corner indices, then edge flags that are
            // not needed here.
            const unsigned char* tri = &tile.detailTris[size_t(detail.triBase + t) * 4];
            for (int k = 0; k < 3; ++k) out.push_back(DetailVertex(tile, poly, detail, tri[k]));
        }
    }
}
}  // namespace

bool IsWalkable(const GameObject& o) {
    // Climbs towards the root and stops at the first marker, so one marker on a parent makes
    // everything below it walkable.
    for (const GameObject* at = &o; at; at = at->Parent())
        if (at->GetComponent<NavMeshWalkable>()) return true;
    return false;
}

std::unique_ptr<BakedMesh> BakedMesh::Bake(const std::vector<Source>& sources, const NavMeshBuildSettings& s,
                                           std::string& why) {
    auto fail = [&](const std::string& reason) {
        why = reason;
        return std::unique_ptr<BakedMesh>();
    };
    Geometry g;
    // The clamp keeps the cosine above 0, so an upright face is not ground even at a limit of 90
    // degrees.
    const float cosSlope = std::cos(glm::radians(std::clamp(s.agentMaxSlope, 0.0f, 89.9f)));
    for (const Source& source : sources) {
        Vector3 center, half;
        // Skipped before anyWalkable is touched: if no walkable source has a box, the walk bounds
        // stay inverted and could not size a grid.
        if (!LocalBox(*source.collider, center, half)) continue;
        g.anyWalkable |= source.walkable;
        AddBox(g, source.collider->transform->LocalToWorld(), center, half, source.walkable, cosSlope);
    }
    if (!g.anyWalkable)
        return fail(
            "found nothing to walk on (no active solid collider without a Rigidbody on or under a "
            "NavMeshWalkable)");
    // The negated comparisons also refuse NaN. This has to come before the divisions by the cell
    // sizes below.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || !(s.agentRadius >= 0))
        return fail("has a cell size, cell height or agent size that is not above 0");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Lengths become whole cells, rounded against the agent. With cells 0.3 high and 0.2 wide, a
    // height of 2 needs 7 cells, a climb of 0.4 allows 1 and a radius of 0.5 takes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Recast counts regions in cells: an area of 2 at cell size 0.5 is 8 cells. The merge limit
    // below is already in cells, so the ground it covers shrinks with the cell size.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    // Detour's polygons hold at most 6 vertices, and dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    // The grid spans the walkable boxes plus this margin. Obstacles are clipped to it, so a
    // distant one does not enlarge it sideways.
    float pad = s.agentRadius + cfg.cs * 2;
    cfg.bmin[0] = g.walkMin.x - pad;
    cfg.bmin[1] = g.walkMin.y - 1;
    cfg.bmin[2] = g.walkMin.z - pad;
    cfg.bmax[0] = g.walkMax.x + pad;
    // Leaves headroom above the highest ground: ground at 10 and an agent of 2 give 13, and a roof
    // reaching 30 gives 31.
    cfg.bmax[1] = std::max(g.allMax.y, g.walkMax.y + s.agentHeight) + 1;
    cfg.bmax[2] = g.walkMax.z + pad;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as double because the product of two ints could overflow. A grid of 4000 by 4000
    // cells still passes.
    if (double(cfg.width) * cfg.height > 16.0e6) return fail("covers too large an area for its cell size");

    rcContext ctx(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("could not allocate its height field");
    const int nverts = static_cast<int>(g.verts.size() / 3), ntris = static_cast<int>(g.areas.size());
    // Triangles with the null area are drawn too: they become solid spans that cover ground or
    // take away headroom.
    rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), g.areas.data(), ntris, *solid, cfg.walkableClimb);
    // This filter makes low steps walkable again, so it runs before the two that remove ledges and
    // low passages. Run later, it could bring back spans they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("could not build its compact height field");
    // The later stages read the compact field, so the larger one can go now.
    solid.reset();
    // Pulls the ground back from walls and edges by the agent's radius, so that paths can treat
    // the agent as a point. Regions must be built from the shrunken ground.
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
    // Recast does not treat an empty result as an error. A strip 0.8 wide, for instance, vanishes
    // when eroded by a radius of 0.5 from both sides.
    if (poly->npolys == 0)
        return fail("leaves no ground wide enough for an agent of radius " + std::to_string(s.agentRadius));
    // A Detour filter rejects polygons without flags, so this must be done before the flags are
    // packed into the tile.
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // The parameters point into poly and detail, which must stay alive until dtCreateNavMeshData
    // has copied them.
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
    // These three are in world units, unlike the cell counts in cfg.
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
    std::unique_ptr<BakedMesh> baked(new BakedMesh);
    baked->mesh = dtAllocNavMesh();
    // After a successful init the mesh owns data and frees it with itself; on failure it must be
    // freed here.
    if (!baked->mesh || dtStatusFailed(baked->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("could not load the mesh");
    }
    baked->query = dtAllocNavMeshQuery();
    // The query may open up to 2048 search nodes. A search that runs out of them yields a partial
    // path.
    if (!baked->query || dtStatusFailed(baked->query->init(baked->mesh, 2048)))
        return fail("could not set up path finding");
    baked->polygons = poly->npolys;
    return baked;
}

// Also cleans up a half-built instance when Bake fails late, as both calls accept null. The query
// refers to the mesh and goes first.
BakedMesh::~BakedMesh() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

bool BakedMesh::Project(Vector3 point, Vector3 halfExtents, Vector3& onMesh, unsigned int& ref) const {
    dtPolyRef found = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, so the reference is tested as
    // well. On failure the outputs stay untouched.
    if (dtStatusFailed(query->findNearestPoly(&point.x, &halfExtents.x, &Filter(), &found, nearest)) || !found)
        return false;
    onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
    ref = found;
    return true;
}

bool BakedMesh::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) const {
    hit = {};
    Vector3 onMesh;
    unsigned int ref;
    if (!(maxDistance >= 0) || !Project(position, Vector3(maxDistance), onMesh, ref)) return false;
    float d = glm::length(onMesh - position);
    // The search covers a box but the limit is a distance. With a limit of 1, a point off by 0.9
    // on both x and z is found, yet lies 1.27 away and is refused.
    if (d > maxDistance) return false;
    hit = {onMesh, d, true};
    return true;
}

// Returns true when the path reaches the target's polygon. A partial path returns false but still
// fills corners; with no path at all they stay empty.
bool BakedMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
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

void BakedMesh::DebugTriangles(std::vector<Vector3>& out) const {
    out.clear();
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        // Empty tile slots have no header. The cast picks the const getTile, the overload that
        // Detour makes public.
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(i);
        if (tile && tile->header) AppendTileTriangles(*tile, out);
    }
}

}  // namespace qf::navigation_internal
