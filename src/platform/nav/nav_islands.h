#pragma once

#include <DetourNavMesh.h>

#include <cstdint>
#include <vector>

namespace platform {

// The mesh split into islands: sets of polygons joined by links (edges shared inside or across tiles, and
// off-mesh connections, each taken both ways). A path search between two islands can only end short of its
// target, and finding that out explores all that can be reached from the start, which on a city mesh is most
// of it. Knowing the islands answers that case without the search.
class NavIslands {
  public:
    // Labels every polygon of `mesh` (the mesh must outlive this and keep its tiles).
    explicit NavIslands(const dtNavMesh& mesh);

    // False when the two polygons lie on different islands, so no path joins them. True does not promise a
    // complete path (a one-way connection, a filtered area or the search's own limits can still stop one).
    bool SameIsland(dtPolyRef a, dtPolyRef b) const;
    int islandCount() const { return islandCount_; }

  private:
    static constexpr uint32_t kNone = 0xffffffffu;
    uint32_t Of(dtPolyRef ref) const;

    const dtNavMesh& mesh_;
    std::vector<std::vector<uint32_t>> labels_;  // per tile index, per polygon index
    int islandCount_ = 0;
};

}  // namespace platform
