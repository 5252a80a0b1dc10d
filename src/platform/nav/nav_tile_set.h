#pragma once

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct DetourFree {
    void operator()(unsigned char* p) const { dtFree(p); }
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshHandle = std::unique_ptr<dtNavMesh, DetourFree>;

// One baked tile in Detour's own data layout (what the mesh takes and what the cache stores).
struct NavTile {
    int x = 0;
    int y = 0;
    std::unique_ptr<unsigned char, DetourFree> data;
    int size = 0;
};

// A baked navigation mesh before it is handed to Detour: the grid parameters and the non-empty tiles.
struct NavTileSet {
    dtNavMeshParams params{};
    std::vector<NavTile> tiles;

    // Moves the tiles into a new Detour mesh. nullptr with `error` set when Detour refuses a tile or the
    // parameters (a damaged cache file reaches this).
    NavMeshHandle TakeIntoNavMesh(std::string& error);
};

}  // namespace platform
