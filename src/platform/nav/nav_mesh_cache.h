#pragma once

#include "platform/nav/nav_tile_set.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Baked navigation meshes on disk, one file per cache key (a hash of the geometry and the bake settings):
// <dir>/navmesh-<key as 16 hex digits>.bin. A file carries its key and a checksum of its contents, so a file
// that was cut short, altered or written for another key reads as damaged, never as a wrong mesh; and every
// tile is checked for soundness before Detour sees it, since a checksum can be made to match any bytes.
class NavMeshCache {
  public:
    enum class Outcome { Missing, Loaded, Damaged };
    struct LoadResult {
        Outcome outcome = Outcome::Missing;
        NavTileSet tiles;
        std::string problem;  // why a damaged file was refused
    };

    explicit NavMeshCache(std::string directory) : directory_(std::move(directory)) {}

    std::string PathFor(uint64_t key) const;
    LoadResult Load(uint64_t key) const;
    // Writes through a temporary file and a rename, so a crash mid-write leaves no half file under the real
    // name. False with `error` set when the directory or file cannot be written.
    bool Save(uint64_t key, const NavTileSet& tiles, std::string& error) const;

  private:
    std::string directory_;
};

}  // namespace platform
