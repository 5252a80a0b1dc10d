#pragma once

#include <DetourNavMesh.h>

#include <string>

namespace platform {

// Checks navigation data read from outside (the cache file) before Detour sees it. Detour trusts its tile
// bytes completely: a count, a vertex index or a tree escape index that points past the data is a read
// or write out of bounds while the tile is added or queried. A checksum only proves the bytes are the ones
// written, not that what wrote them was sound.
class NavTileCheck {
  public:
    // The grid parameters: finite origin, positive tile size, tile and polygon counts Detour can encode.
    static bool Params(const dtNavMeshParams& params, std::string& problem);
    // One tile's bytes: the header (magic, version, place in the grid, counts) and every index inside
    // against the counts and the data length.
    static bool Tile(const unsigned char* data, int size, int x, int y, const dtNavMeshParams& params,
                     std::string& problem);
};

}  // namespace platform
