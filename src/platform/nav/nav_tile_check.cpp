/*
 * Validates the grid parameters and the raw bytes of a Detour tile, stopping at the first problem
 * and describing it in a string. A tile goes through stages that depend on each other: CheckHeader
 * vets the counts and the total length, LayOut turns those counts into section offsets, and
 * CheckPolys and CheckTreeAndLinks then copy the sections out and compare the indices in them with
 * the counts. The later stages read at offsets taken from the header, so they must not run before
 * CheckHeader has passed. The tile bytes are only read, and the problem string stays as it was on
 * success.
 */
#include "platform/nav/nav_tile_check.h"

#include <DetourCommon.h>
#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Counts beyond these are not a tile this game bakes (a tile holds at most 2^22 polygons in 32-bit
// references); checking them first keeps the size sums below from overflowing.
constexpr int kMaxCount = 1 << 22;

// Accepts n = 0, so the empty vertex arrays of a tile without detail vertices pass.
bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) return false;
    }
    return true;
}

size_t Align4(size_t n) {
    // Rounds up to a multiple of four: 5 gives 8, and 8 stays 8.
    return (n + 3) & ~size_t{3};
}

// Where each section of a tile starts, computed the way Detour's addTile lays the data out.
struct Sections {
    size_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh, end;
};

// The order of the sections is part of the format, and each offset builds on the one before, so a
// wrong size shifts everything after it. Counts must already be known not to be negative, because
// the casts would turn -1 into a huge size. The links section is measured but its contents are not
// examined: Detour fills it itself while adding the tile.
Sections LayOut(const dtMeshHeader& h) {
    Sections s{};
    s.verts = Align4(sizeof(dtMeshHeader));
    s.polys = s.verts + Align4(sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
    s.links = s.polys + Align4(sizeof(dtPoly) * static_cast<size_t>(h.polyCount));
    s.detailMeshes = s.links + Align4(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
    s.detailVerts = s.detailMeshes + Align4(sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount));
    s.detailTris = s.detailVerts + Align4(sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
    s.bvTree = s.detailTris + Align4(4 * static_cast<size_t>(h.detailTriCount));
    s.offMesh = s.bvTree + Align4(sizeof(dtBVNode) * static_cast<size_t>(h.bvNodeCount));
    s.end = s.offMesh + Align4(sizeof(dtOffMeshConnection) * static_cast<size_t>(h.offMeshConCount));
    return s;
}

// Copies an array out of the tile bytes (the data may not be aligned for direct reads).
template <class T>
std::vector<T> ReadArray(const unsigned char* data, size_t offset, int count) {
    std::vector<T> out(static_cast<size_t>(count));
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count > 0) std::memcpy(out.data(), data + offset, sizeof(T) * static_cast<size_t>(count));
    return out;
}

bool CheckHeader(const dtMeshHeader& h, int size, int x, int y, const dtNavMeshParams& params,
                 std::string& problem) {
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        problem = fmt::format("tile {},{}: not a navigation tile of this version", x, y);
        return false;
    }
    // Detour places a tile by the coordinates in its header, not by those the caller had in mind,
    // so a mismatch would put it in the wrong grid cell.
    if (h.x != x || h.y != y || h.layer != 0) {
        problem = fmt::format("tile {},{}: its header says {},{} layer {}", x, y, h.x, h.y, h.layer);
        return false;
    }
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts) {
        if (c < 0 || c > kMaxCount) {
            problem = fmt::format("tile {},{}: a count of {} is out of range", x, y, c);
            return false;
        }
    }
    // Polygons store their corners as 16-bit vertex numbers, hence the limit of 0xffff vertices.
    if (h.polyCount > params.maxPolys || h.vertCount > 0xffff) {
        problem = fmt::format("tile {},{}: {} polygons, {} vertices are more than the mesh can address", x, y,
                              h.polyCount, h.vertCount);
        return false;
    }
    if (h.offMeshBase < 0 || h.offMeshBase + h.offMeshConCount != h.polyCount ||
        h.detailMeshCount < h.offMeshBase) {
        problem = fmt::format("tile {},{}: polygon sections do not add up", x, y);
        return false;
    }
    if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor)) {
        problem = fmt::format("tile {},{}: bounds are not finite", x, y);
        return false;
    }
    // Needs the counts to have passed the range check above. A tile longer than its sections is
    // accepted; only a shorter one is refused.
    const size_t end = LayOut(h).end;
    if (end > static_cast<size_t>(size)) {
        problem = fmt::format("tile {},{}: the header asks for {} bytes, the tile has {}", x, y, end, size);
        return false;
    }
    return true;
}

bool CheckPolys(const unsigned char* data, const dtMeshHeader& h, const Sections& s, std::string& problem) {
    const std::vector<dtPoly> polys = ReadArray<dtPoly>(data, s.polys, h.polyCount);
    const std::vector<dtPolyDetail> details =
        ReadArray<dtPolyDetail>(data, s.detailMeshes, h.detailMeshCount);
    const std::vector<unsigned char> tris =
        ReadArray<unsigned char>(data, s.detailTris, h.detailTriCount * 4);
    const std::vector<float> verts = ReadArray<float>(data, s.verts, h.vertCount * 3);
    const std::vector<float> detailVerts = ReadArray<float>(data, s.detailVerts, h.detailVertCount * 3);
    if (!Finite(verts.data(), static_cast<int>(verts.size())) ||
        !Finite(detailVerts.data(), static_cast<int>(detailVerts.size()))) {
        problem = "a vertex is not finite";
        return false;
    }
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[static_cast<size_t>(i)];
        // Off-mesh connections are stored as two-point polygons after the ground ones: with
        // offMeshBase 10 and polyCount 13, polygons 10 to 12 are connections.
        const bool offMesh = i >= h.offMeshBase;
        // Has to come before the corner loop, since verts and neis are fixed arrays of
        // DT_VERTS_PER_POLYGON entries.
        if (offMesh ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)) {
            problem = fmt::format("polygon {} has {} corners", i, p.vertCount);
            return false;
        }
        for (int j = 0; j < p.vertCount; ++j) {
            // A neighbour inside the tile is stored as its number plus one, with 0 for none, so a
            // value equal to polyCount still names the last polygon. With DT_EXT_LINK set, the low
            // byte is the side of the tile instead: 4 passes, 8 does not.
            const unsigned short nei = p.neis[j];
            const bool external = (nei & DT_EXT_LINK) != 0;
            if (p.verts[j] >= h.vertCount || (!external && nei > h.polyCount) ||
                (external && (nei & 0xff) > 7 && (nei & 0xff) != 0xff)) {
                problem = fmt::format("polygon {} points outside the tile", i);
                return false;
            }
        }
        if (offMesh) continue;
        // CheckHeader has made sure there are at least offMeshBase detail meshes, so the number of
        // a ground polygon is a valid index here.
        const dtPolyDetail& d = details[static_cast<size_t>(i)];
        // Added in 64 bits because the bases are 32-bit: 0xffffffff plus 2 would wrap round to 1
        // and look valid.
        if (static_cast<uint64_t>(d.vertBase) + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
            static_cast<uint64_t>(d.triBase) + d.triCount > static_cast<uint64_t>(h.detailTriCount)) {
            problem = fmt::format("detail mesh {} points outside the tile", i);
            return false;
        }
        for (unsigned t = 0; t < d.triCount; ++t) {
            // A detail triangle takes four bytes, three vertex numbers and a flag byte, so the
            // fourth is left out. Numbers below the corner count mean the polygon's own corners,
            // and the rest its extra detail vertices: with 4 corners and 2 extras, 0 to 5 are
            // valid and 6 is not.
            for (int k = 0; k < 3; ++k) {
                if (tris[(d.triBase + t) * 4 + static_cast<size_t>(k)] >= p.vertCount + d.vertCount) {
                    problem = fmt::format("detail triangle of polygon {} names a missing vertex", i);
                    return false;
                }
            }
        }
    }
    return true;
}

bool CheckTreeAndLinks(const unsigned char* data, const dtMeshHeader& h, const Sections& s,
                       std::string& problem) {
    const std::vector<dtBVNode> nodes = ReadArray<dtBVNode>(data, s.bvTree, h.bvNodeCount);
    for (int i = 0; i < h.bvNodeCount; ++i) {
        // At node 3 a value of -5 means go on at node 8. That passes in a tree of exactly 8 nodes,
        // where landing just past the last node ends the walk, and fails in a tree of 7.
        const int index = nodes[static_cast<size_t>(i)].i;
        // A leaf names a polygon; an inner node skips its subtree, which must end inside the tree.
        const bool ok = index >= 0 ? index < h.polyCount
                                   : index != INT32_MIN && -index >= 1 && i + -index <= h.bvNodeCount;
        if (!ok) {
            problem = fmt::format("bounding tree node {} points outside the tree", i);
            return false;
        }
    }
    const std::vector<dtOffMeshConnection> cons =
        ReadArray<dtOffMeshConnection>(data, s.offMesh, h.offMeshConCount);
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection& c = cons[static_cast<size_t>(i)];
        // Connection i must name polygon offMeshBase + i, which CheckPolys has found to have two
        // points. The six floats of pos are its two end points.
        if (c.poly != h.offMeshBase + i || !Finite(c.pos, 6) || !std::isfinite(c.rad)) {
            problem = fmt::format("off-mesh link {} is not sound", i);
            return false;
        }
    }
    return true;
}

}  // namespace

// The sizes are tested as not greater than zero so that NaN fails too. Both counts are rounded up
// to a power of two before their bits are added: 1000 tiles take 10 bits and 4096 polygons take
// 12, which just fits in 22, while 4097 polygons would need 13 and be refused.
bool NavTileCheck::Params(const dtNavMeshParams& p, std::string& problem) {
    if (!Finite(p.orig, 3) || !(p.tileWidth > 0) || !(p.tileHeight > 0) || !std::isfinite(p.tileWidth) ||
        !std::isfinite(p.tileHeight)) {
        problem = "mesh origin or tile size is not a finite positive number";
        return false;
    }
    // 32-bit polygon references: tile and polygon bits together leave at least 10 for the salt.
    if (p.maxTiles < 1 || p.maxTiles > (1 << 14) || p.maxPolys < 1 || p.maxPolys > (1 << 22) ||
        dtIlog2(dtNextPow2(static_cast<unsigned>(p.maxTiles))) +
                dtIlog2(dtNextPow2(static_cast<unsigned>(p.maxPolys))) >
            22) {
        problem = fmt::format("{} tiles of {} polygons cannot be addressed", p.maxTiles, p.maxPolys);
        return false;
    }
    return true;
}

bool NavTileCheck::Tile(const unsigned char* data, int size, int x, int y, const dtNavMeshParams& params,
                        std::string& problem) {
    // The cast keeps the comparison signed, so a negative size is refused instead of turning into
    // a large unsigned one.
    if (data == nullptr || size < static_cast<int>(sizeof(dtMeshHeader))) {
        problem = fmt::format("tile {},{}: {} bytes is shorter than its header", x, y, size);
        return false;
    }
    dtMeshHeader header;
    // Copied because the bytes may not be aligned for a dtMeshHeader.
    std::memcpy(&header, data, sizeof(header));
    if (!CheckHeader(header, size, x, y, params, problem)) return false;
    const Sections sections = LayOut(header);
    if (!CheckPolys(data, header, sections, problem) || !CheckTreeAndLinks(data, header, sections, problem)) {
        // The two index checks do not know which tile they look at, so its place is put in front
        // here; CheckHeader's messages already have it.
        problem = fmt::format("tile {},{}: {}", x, y, problem);
        return false;
    }
    return true;
}

}  // namespace platform
