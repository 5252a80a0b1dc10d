/*
 * Adds solid spans to a Recast heightfield between the undersides and the tops of closed shapes.
 * FillClosedSolids cuts the triangle list into runs of one source and uses NormalUp to split each
 * run into undersides, tops and walls. FillSource draws undersides and tops into two temporary
 * heightfields and pairs their spans column by column. The target must share the grid given by
 * cfg, since the columns are matched by x and z alone.
 */
#include "platform/nav/nav_solid_fill.h"

#include "platform/nav/nav_geometry.h"

#include <Recast.h>

#include <memory>

namespace platform {
namespace {

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};

// The vertical part of the triangle's normal, as a share of its length (the sign tells up from down).
float NormalUp(const NavGeometry& g, int t) {
    const Vector3& a = g.vertices[g.indices[t * 3]];
    const Vector3& b = g.vertices[g.indices[t * 3 + 1]];
    const Vector3& c = g.vertices[g.indices[t * 3 + 2]];
    const Vector3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    // A triangle without area has no direction. Returning 0 avoids the division and makes
    // FillClosedSolids drop it with the walls.
    return length > 0 ? n.y / length : 0;
}

std::unique_ptr<rcHeightfield, HeightfieldFree> Rasterise(rcContext& ctx, const NavGeometry& g,
                                                          const std::vector<int>& tris,
                                                          const std::vector<unsigned char>& areas,
                                                          const rcConfig& cfg) {
    std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Recast reads packed floats, three to a vertex, so Vector3 must hold its three components and
    // nothing else.
    const auto* verts = reinterpret_cast<const float*>(g.vertices.data());
    if (!rcRasterizeTriangles(&ctx, verts, static_cast<int>(g.vertices.size()), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *hf, cfg.walkableClimb))
        return nullptr;
    return hf;
}

void FillSource(rcContext& ctx, const NavGeometry& g, const std::vector<int>& down,
                const std::vector<int>& up, const std::vector<unsigned char>& upAreas, const rcConfig& cfg,
                rcHeightfield& solid) {
    std::vector<int> downTris, upTris;
    for (int t : down)
        downTris.insert(downTris.end(), g.indices.begin() + t * 3, g.indices.begin() + t * 3 + 3);
    for (int t : up) upTris.insert(upTris.end(), g.indices.begin() + t * 3, g.indices.begin() + t * 3 + 3);
    // These marks only satisfy the rasteriser: the fill takes its area from the top span, so an
    // underside never decides what is walkable.
    const std::vector<unsigned char> downAreas(down.size(), RC_NULL_AREA);
    auto bottoms = Rasterise(ctx, g, downTris, downAreas, cfg);
    auto tops = Rasterise(ctx, g, upTris, upAreas, cfg);
    // When either surface cannot be drawn this source gets no fill, and the caller goes on with
    // the next one.
    if (!bottoms || !tops) return;
    for (int z = 0; z < cfg.height; ++z) {
        for (int x = 0; x < cfg.width; ++x) {
            const int column = x + z * cfg.width;
            for (const rcSpan* d = bottoms->spans[column]; d; d = d->next) {
                for (const rcSpan* u = tops->spans[column]; u; u = u->next) {
                    // Spans run upwards in a column, so the first top not below the underside is
                    // the nearest. With an underside at 10..11 and tops at 5..6, 30..31 and
                    // 50..51, the first is passed over and 10..31 is filled. Equal heights count,
                    // which keeps a box thinner than one cell.
                    if (u->smax < d->smax) continue;
                    rcAddSpan(&ctx, solid, x, z, static_cast<unsigned short>(d->smin),
                              static_cast<unsigned short>(u->smax), static_cast<unsigned char>(u->area),
                              cfg.walkableClimb);
                    break;
                }
            }
        }
    }
}

}  // namespace

void FillClosedSolids(rcContext& ctx, const NavGeometry& g, const std::vector<int>& triangles,
                      const std::vector<unsigned char>& areas, const rcConfig& cfg, rcHeightfield& solid) {
    constexpr float kFlat = 0.01f;  // faces steeper than this either way are walls, which need no fill
    size_t i = 0;
    while (i < triangles.size()) {
        const int source = g.triangleSource[triangles[i]];
        std::vector<int> down, up;
        std::vector<unsigned char> upAreas;
        // A source is one unbroken run here; if its triangles were scattered through the list,
        // each run would be filled separately and could miss its other half. The index i also
        // keeps areas in step with triangles.
        for (; i < triangles.size() && g.triangleSource[triangles[i]] == source; ++i) {
            const float normalUp = NormalUp(g, triangles[i]);
            if (normalUp < -kFlat) {
                down.push_back(triangles[i]);
            } else if (normalUp > kFlat) {
                up.push_back(triangles[i]);
                upAreas.push_back(areas[i]);
            }
        }
        if (!down.empty() && !up.empty()) FillSource(ctx, g, down, up, upAreas, cfg, solid);
    }
}

}  // namespace platform
