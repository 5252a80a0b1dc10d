/*
 * Bakes world-space triangles into Detour navigation mesh tiles. Build first checks extent and
 * tile count, then bins the triangles by tile and lets a pool of threads run each tile through
 * Recast. The workers share read-only input and each write to separate slots, and the results are
 * gathered in tile order, so the thread count does not affect the order. The bounds must be
 * computed and the indices valid beforehand, since they are used here unchecked. A tile that is
 * empty or fails to bake is left out of the set.
 */
#include "platform/nav/nav_mesh_builder.h"

#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_solid_fill.h"
#include "platform/nav/navigation_settings.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr unsigned short kWalkableFlag = 1;

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Triangles binned by the tiles their footprint touches, so a tile only rasterises what can reach it.
struct TileBins {
    int width = 0;
    int height = 0;
    std::vector<std::vector<int>> triangles;  // per tile (x + y * width): triangle numbers
};

// A triangle goes into every tile its border-widened footprint touches. With 10 m tiles and a 1 m
// border, one spanning 9.5 to 12 m widens to 8.5 to 13 m and lands in tiles 0 and 1.
TileBins BinTriangles(const NavGeometry& g, float tileWorld, float border) {
    TileBins bins;
    // At least one tile each way, so geometry with no width on an axis, such as a single wall,
    // still has a bin.
    bins.width = std::max(1, static_cast<int>(std::ceil((g.boundsMax.x - g.boundsMin.x) / tileWorld)));
    bins.height = std::max(1, static_cast<int>(std::ceil((g.boundsMax.z - g.boundsMin.z) / tileWorld)));
    bins.triangles.resize(static_cast<size_t>(bins.width) * bins.height);
    for (int t = 0; t < g.triangleCount(); ++t) {
        const Vector3& a = g.vertices[g.indices[t * 3]];
        const Vector3& b = g.vertices[g.indices[t * 3 + 1]];
        const Vector3& c = g.vertices[g.indices[t * 3 + 2]];
        const float minX = std::min({a.x, b.x, c.x}) - border - g.boundsMin.x;
        const float maxX = std::max({a.x, b.x, c.x}) + border - g.boundsMin.x;
        const float minZ = std::min({a.z, b.z, c.z}) - border - g.boundsMin.z;
        const float maxZ = std::max({a.z, b.z, c.z}) + border - g.boundsMin.z;
        // The border can push the range past the grid (a minimum of -1 m gives tile -1), hence the
        // clamp.
        const int x0 = std::clamp(static_cast<int>(std::floor(minX / tileWorld)), 0, bins.width - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor(maxX / tileWorld)), 0, bins.width - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor(minZ / tileWorld)), 0, bins.height - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor(maxZ / tileWorld)), 0, bins.height - 1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) bins.triangles[x + z * bins.width].push_back(t);
        }
    }
    return bins;
}

rcConfig MakeConfig(const NavigationSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounded against the agent: height and radius up, climb down. With 0.25 m cells a height of
    // 1.8 becomes 8 cells, a climb of 0.4 becomes 1 and a radius of 0.4 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are counted in cells: isolated regions below 64 are dropped, and those below
    // 400 are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Must be no smaller than the erosion radius; otherwise the tile's own rim would be eroded
    // like a wall and neighbouring tiles would not meet. A radius of 2 cells gives a border of 5,
    // so a 64-cell tile is rasterised as 74 by 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight;
    return cfg;
}

// One tile through the Recast pipeline; an empty tile (nothing walkable) gives no data.
NavTile BakeTile(rcContext& ctx, const NavGeometry& g, const std::vector<int>& triangles,
                 const rcConfig& base, const NavigationSettings& s, int tx, int ty) {
    // Returned as it is by each early exit below, so null data stands for an empty tile and a
    // failed one alike.
    NavTile out{tx, ty, nullptr, 0};
    if (triangles.empty()) return out;
    rcConfig cfg = base;
    const float tileWorld = cfg.tileSize * cfg.cs;
    // The rasterised box is the tile plus its border on all four sides; ty counts along Z.
    cfg.bmin[0] = g.boundsMin.x + tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = g.boundsMin.y;
    cfg.bmin[2] = g.boundsMin.z + ty * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = g.boundsMin.x + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = g.boundsMax.y + s.agentHeight;
    cfg.bmax[2] = g.boundsMin.z + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return out;
    std::vector<int> tris;
    tris.reserve(triangles.size() * 3);
    // Only the triangle list is narrowed. Its indices still refer to the full vertex array, which
    // is therefore passed whole.
    for (int t : triangles) tris.insert(tris.end(), g.indices.begin() + t * 3, g.indices.begin() + t * 3 + 3);
    const int nt = static_cast<int>(triangles.size());
    // Relies on Vector3 being exactly three packed floats.
    const auto* verts = reinterpret_cast<const float*>(g.vertices.data());
    const int nv = static_cast<int>(g.vertices.size());
    // Zero is Recast's unwalkable area. Triangles too steep to walk keep it but are still
    // rasterised, so they act as obstacles.
    std::vector<unsigned char> areas(nt, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        return out;
    // Runs ahead of the filters and the erosion, so they work on the heightfield as this step
    // leaves it.
    FillClosedSolids(ctx, g, triangles, areas, cfg, *solid);
    // The first filter can make spans walkable again while the next two only take walkability
    // away, so ledges and low ceilings have the last word.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return out;
    // The compact field replaces it from here on; freeing it now lowers peak memory while several
    // workers bake at once.
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return out;
    // rcBuildRegions partitions by this distance field, so it has to come first, and after the
    // erosion that changes the walkable area.
    if (!rcBuildDistanceField(&ctx, *chf)) return out;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return out;

    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return out;
    if (cset->nconts == 0) return out;
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return out;
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return out;
    // Detour indexes a tile's vertices with 16 bits, so a tile with more cannot be stored.
    if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff) return out;
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Detour's query filter skips polygons without a matching flag, so without this no query
        // would find the tile's polygons.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // In metres, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // The polygon mesh's bounds no longer include the border, so the tile lands exactly on its
    // grid square.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return out;
    // out.data owns the buffer Detour allocated from here on.
    out.data.reset(data);
    out.size = size;
    return out;
}

// Tolerates missing source data: a triangle without an entry is reported as "source -1".
std::string SourceName(const NavGeometry& g, int triangle) {
    const int source = triangle < static_cast<int>(g.triangleSource.size()) ? g.triangleSource[triangle] : -1;
    return source >= 0 && source < static_cast<int>(g.sourceNames.size())
               ? g.sourceNames[source]
               : "source " + std::to_string(source);
}

}  // namespace

bool NavMeshBuilder::CheckBakeable(const NavGeometry& g, const NavigationSettings& settings,
                                   std::string& problem) {
    // Per source: its footprint, to name the widest one if there are too many tiles.
    std::vector<std::pair<Vector3, Vector3>> extents;
    for (int t = 0; t < g.triangleCount(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = g.vertices[g.indices[t * 3 + k]];
            if (std::fabs(v.x) > kWorldHalfExtent || std::fabs(v.y) > kWorldHalfExtent ||
                std::fabs(v.z) > kWorldHalfExtent) {
                problem = fmt::format(
                    "{} has navigation-static geometry at ({}, {}, {}), outside the {} m around the origin "
                    "that "
                    "the navigation mesh covers",
                    SourceName(g, t), v.x, v.y, v.z, kWorldHalfExtent);
                return false;
            }
        }
        // Triangles without a valid source are counted under source 0, so they still have a
        // footprint.
        const size_t source = t < static_cast<int>(g.triangleSource.size()) && g.triangleSource[t] >= 0
                                  ? static_cast<size_t>(g.triangleSource[t])
                                  : 0;
        // Starts inside out, so the first vertex sets both corners. A source without triangles
        // stays that way, and its negative size is cut to zero area below.
        if (extents.size() <= source) extents.resize(source + 1, {Vector3(FLT_MAX), Vector3(-FLT_MAX)});
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = g.vertices[g.indices[t * 3 + k]];
            extents[source].first = glm::min(extents[source].first, v);
            extents[source].second = glm::max(extents[source].second, v);
        }
    }
    // Counted in doubles so that a huge span cannot overflow, and with the same minimum of one
    // tile per axis as BinTriangles.
    const double tileWorld = static_cast<double>(settings.tileSize) * settings.cellSize;
    const double across = std::ceil((static_cast<double>(g.boundsMax.x) - g.boundsMin.x) / tileWorld);
    const double along = std::ceil((static_cast<double>(g.boundsMax.z) - g.boundsMin.z) / tileWorld);
    if (std::max(1.0, across) * std::max(1.0, along) <= kMaxTiles) return true;
    size_t widest = 0;
    // Below any real area, so a piece is named even when all of them have zero area.
    double widestArea = -1;
    for (size_t i = 0; i < extents.size(); ++i) {
        const Vector3 size = extents[i].second - extents[i].first;
        const double area = static_cast<double>(std::max(size.x, 0.0f)) * std::max(size.z, 0.0f);
        if (area > widestArea) {
            widestArea = area;
            widest = i;
        }
    }
    const Vector3 size = extents.empty() ? Vector3(0) : extents[widest].second - extents[widest].first;
    problem = fmt::format(
        "the navigation-static geometry spans {} x {} tiles of {} m, more than {}; the widest piece is {} "
        "({} x {} "
        "m)",
        across, along, tileWorld, kMaxTiles,
        widest < g.sourceNames.size() ? g.sourceNames[widest] : "source " + std::to_string(widest), size.x,
        size.z);
    return false;
}

NavTileSet NavMeshBuilder::Build(const NavGeometry& geometry, const NavigationSettings& settings,
                                 int threads) {
    NavTileSet set;
    if (geometry.empty()) return set;
    std::string problem;
    // The message is dropped here; a caller who wants the reason calls CheckBakeable itself.
    if (!CheckBakeable(geometry, settings, problem)) return set;
    const rcConfig cfg = MakeConfig(settings);
    const float tileWorld = cfg.tileSize * cfg.cs;
    const TileBins bins = BinTriangles(geometry, tileWorld, cfg.borderSize * cfg.cs);
    const int tileCount = bins.width * bins.height;

    // Polygon references hold the tile and the polygon in 22 bits (32-bit references).
    const int tileBits = std::min(14, static_cast<int>(std::ceil(std::log2(std::max(1, tileCount)))));
    // 1000 tiles need 10 bits, which leaves 12 for polygons: 1024 tiles of up to 4096 polygons.
    // The other 10 bits of the reference hold Detour's salt.
    const int polyBits = 22 - tileBits;
    // The same origin BakeTile measures from, so tile coordinates and world positions agree.
    rcVcopy(set.params.orig, &geometry.boundsMin.x);
    set.params.tileWidth = tileWorld;
    set.params.tileHeight = tileWorld;
    set.params.maxTiles = 1 << tileBits;
    set.params.maxPolys = 1 << polyBits;

    // Sized before the threads start and never resized while they run, so each worker can fill its
    // own slots without a lock.
    std::vector<NavTile> baked(tileCount);
    std::atomic<int> next{0};
    auto work = [&] {
        // One context per worker, so none is shared between threads.
        rcContext ctx(false);
        // The atomic counter hands out each tile once, and a worker that drew cheap tiles simply
        // takes more.
        for (int i = next++; i < tileCount; i = next++) {
            baked[i] =
                BakeTile(ctx, geometry, bins.triangles[i], cfg, settings, i % bins.width, i / bins.width);
        }
    };
    int workers = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which becomes 1; more workers than tiles would have
    // nothing to do.
    workers = std::clamp(workers, 1, tileCount);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works as well.
    for (int w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    // Joined before the results are read and before the locals that the lambda captures by
    // reference go away.
    for (std::thread& t : pool) t.join();

    for (NavTile& tile : baked) {
        if (tile.data) set.tiles.push_back(std::move(tile));
    }
    return set;
}

}  // namespace platform
