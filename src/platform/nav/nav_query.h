#pragma once

#include "platform/nav/nav_islands.h"
#include "platform/nav/nav_mesh_hit.h"
#include "platform/nav/nav_mesh_path.h"

#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Searches over one Detour mesh: nearest points and paths. Not thread-safe (Detour keeps its search state in
// the query object).
class NavQuery {
  public:
    // How far around a path's start and end the mesh is looked for (half sizes in metres). A start further
    // off the mesh than this gives an Invalid path.
    static constexpr float kStartExtents[3] = {1, 1.5f, 1};
    static constexpr float kEndExtents[3] = {2, 4, 2};
    static constexpr int kMaxPathPolys = 4096;
    static constexpr int kMaxCorners = 512;

    explicit NavQuery(const dtNavMesh& mesh);
    ~NavQuery();
    NavQuery(const NavQuery&) = delete;
    NavQuery& operator=(const NavQuery&) = delete;

    bool valid() const { return query_ != nullptr; }
    dtNavMeshQuery& detour() { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }

    std::optional<NavMeshHit> SamplePosition(const Vector3& position, float maxDistance);
    // The polygon nearest to `position` within `extents` and the nearest point on it; ref 0 when none.
    dtPolyRef FindNearest(const Vector3& position, const float* extents, Vector3& nearest);
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
    // False when CalculatePath(from, to) can be told at once not to reach `to`: no mesh at either end, or
    // the two ends on islands no link joins. True leaves the answer to the search.
    bool MightReach(const Vector3& from, const Vector3& to);
    // Metres from `from` to `to` along a polygon corridor (as a crowd agent follows it).
    float CorridorLength(const Vector3& from, const Vector3& to, const dtPolyRef* polys, int count);

  private:
    struct Free {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    std::unique_ptr<dtNavMeshQuery, Free> query_;
    dtQueryFilter filter_;
    std::unique_ptr<NavIslands> islands_;
    // A path search's polygon corridor and corners, kept between searches: walkers ask for paths all the
    // time, and 22 KB from the heap for each would be most of what a crowd's frame allocates.
    std::vector<dtPolyRef> polys_;
    std::vector<float> corners_;
};

}  // namespace platform
