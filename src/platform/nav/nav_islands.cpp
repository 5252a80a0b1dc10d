#include "platform/nav/nav_islands.h"

namespace platform {

NavIslands::NavIslands(const dtNavMesh& mesh) : mesh_(mesh) {
    const int tiles = mesh.getMaxTiles();
    labels_.resize(static_cast<size_t>(tiles));
    for (int t = 0; t < tiles; ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (tile && tile->header)
            labels_[static_cast<size_t>(t)].assign(static_cast<size_t>(tile->header->polyCount), kNone);
    }
    // Links are stored on both sides of an edge between walkable polygons, but an off-mesh connection may be
    // one-way: a link found on either side joins the two islands, so the walk follows links as found and
    // merges labels through a small union-find afterwards.
    std::vector<uint32_t> parent;
    auto find = [&parent](uint32_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    std::vector<dtPolyRef> open;
    for (int t = 0; t < tiles; ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            if (labels_[static_cast<size_t>(t)][static_cast<size_t>(p)] != kNone) continue;
            const uint32_t label = static_cast<uint32_t>(parent.size());
            parent.push_back(label);
            labels_[static_cast<size_t>(t)][static_cast<size_t>(p)] = label;
            open.assign(1, base | static_cast<dtPolyRef>(p));
            while (!open.empty()) {
                const dtPolyRef ref = open.back();
                open.pop_back();
                const dtMeshTile* at = nullptr;
                const dtPoly* poly = nullptr;
                mesh.getTileAndPolyByRefUnsafe(ref, &at, &poly);
                for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = at->links[k].next) {
                    const dtPolyRef next = at->links[k].ref;
                    if (!next || !mesh.isValidPolyRef(next)) continue;
                    unsigned int salt = 0, it = 0, ip = 0;
                    mesh.decodePolyId(next, salt, it, ip);
                    uint32_t& seen = labels_[it][ip];
                    if (seen == kNone) {
                        seen = label;
                        open.push_back(next);
                    } else if (find(seen) != find(label)) {
                        parent[find(seen)] = find(label);
                    }
                }
            }
        }
    }
    // Final labels are the roots, so a lookup is one read.
    std::vector<uint32_t> dense(parent.size(), kNone);
    for (auto& tileLabels : labels_) {
        for (uint32_t& label : tileLabels) {
            const uint32_t root = find(label);
            if (dense[root] == kNone) dense[root] = static_cast<uint32_t>(islandCount_++);
            label = dense[root];
        }
    }
}

uint32_t NavIslands::Of(dtPolyRef ref) const {
    if (!ref || !mesh_.isValidPolyRef(ref)) return kNone;
    unsigned int salt = 0, it = 0, ip = 0;
    mesh_.decodePolyId(ref, salt, it, ip);
    if (it >= labels_.size() || ip >= labels_[it].size()) return kNone;
    return labels_[it][ip];
}

bool NavIslands::SameIsland(dtPolyRef a, dtPolyRef b) const {
    const uint32_t ia = Of(a), ib = Of(b);
    // A polygon this labelling does not know (a tile added since) is given the benefit of the doubt.
    return ia == kNone || ib == kNone || ia == ib;
}

}  // namespace platform
