/*
 * Builds a Detour mesh from the baked tiles, handing over the bytes of one tile at a time.
 */
#include "platform/nav/nav_tile_set.h"

#include <DetourStatus.h>

#include <spdlog/fmt/fmt.h>

namespace platform {

NavMeshHandle NavTileSet::TakeIntoNavMesh(std::string& error) {
    NavMeshHandle mesh(dtAllocNavMesh());
    if (!mesh) {
        error = "out of memory";
        return nullptr;
    }
    if (dtStatusFailed(mesh->init(&params))) {
        error = fmt::format("bad mesh parameters ({} tiles, {} polygons per tile)", params.maxTiles,
                            params.maxPolys);
        return nullptr;
    }
    for (NavTile& tile : tiles) {
        // Detour frees the data with the mesh once it has taken the tile.
        const dtStatus status = mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr);
        if (dtStatusFailed(status)) {
            error = fmt::format("tile {},{} rejected (status {:#x})", tile.x, tile.y, status);
            // Tiles added before this one were freed with the mesh and stay in the list with null
            // data, so the set cannot be tried again.
            return nullptr;
        }
        // Only after success: a refused tile still belongs to the set.
        tile.data.release();
    }
    tiles.clear();
    return mesh;
}

}  // namespace platform
