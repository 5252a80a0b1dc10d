/*
 * Answers point and path questions on one Detour mesh. Each question first snaps its world
 * positions to polygons with FindNearest, where a reference of 0 means nothing was found; paths
 * then go from a polygon corridor to a list of corners. CalculatePath reuses member buffers and
 * Detour's query keeps its search state, so one NavQuery must not be used from two threads at
 * once. The mesh has to outlive it.
 */
#include "platform/nav/nav_query.h"

#include <cmath>
#include <vector>

namespace platform {
namespace {

// A* search nodes: enough for a path across the whole city without running dry (a dry pool would turn a
// reachable target into a Partial path).
constexpr int kSearchNodes = 16384;

}  // namespace

NavQuery::NavQuery(const dtNavMesh& mesh)
    : query_(dtAllocNavMeshQuery()), polys_(kMaxPathPolys), corners_(kMaxCorners * 3) {
    // A failed init drops the query, so one null test covers both failures. The islands are worked
    // out just for a usable query.
    if (query_ && dtStatusFailed(query_->init(&mesh, kSearchNodes))) query_.reset();
    if (query_) islands_ = std::make_unique<NavIslands>(mesh);
}

NavQuery::~NavQuery() = default;

// Detour reports success with a reference of 0 when the box holds no polygon, so callers must test
// the reference before they use `nearest`. The extents are half sizes along each axis.
dtPolyRef NavQuery::FindNearest(const Vector3& position, const float* extents, Vector3& nearest) {
    dtPolyRef ref = 0;
    if (!query_) return 0;
    if (dtStatusFailed(query_->findNearestPoly(&position.x, extents, &filter_, &ref, &nearest.x))) return 0;
    return ref;
}

std::optional<NavMeshHit> NavQuery::SamplePosition(const Vector3& position, float maxDistance) {
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (!(maxDistance > 0) || !std::isfinite(maxDistance)) return std::nullopt;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    Vector3 nearest;
    if (!FindNearest(position, extents, nearest)) return std::nullopt;
    const float distance = glm::distance(position, nearest);
    // The search box reaches past the sphere at its corners: with maxDistance 2, a point offset by
    // (2, 0, 2) is inside the box but about 2.83 away.
    if (distance > maxDistance) return std::nullopt;
    return NavMeshHit{nearest, distance};
}

bool NavQuery::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    path.Clear();
    Vector3 start, end;
    const dtPolyRef startRef = FindNearest(from, kStartExtents, start);
    // FindNearest gives 0 without a query, so query_ can be used freely after this test.
    if (!startRef) return false;
    const dtPolyRef endRef = FindNearest(to, kEndExtents, end);
    if (!endRef) return false;

    std::vector<dtPolyRef>& polys = polys_;
    int count = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, &start.x, &end.x, &filter_, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    // Both tests matter: Detour flags a search that ended short of the target, and a corridor cut
    // off at kMaxPathPolys ends on some other polygon.
    const bool reached = polys[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (!reached) {
        // Walk to the reachable point nearest to the target.
        Vector3 closest;
        if (dtStatusSucceed(query_->closestPointOnPoly(polys[count - 1], &to.x, &closest.x, nullptr)))
            end = closest;
    }
    const std::vector<float>& corners = corners_;
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polys.data(), count, corners_.data(),
                                                nullptr, nullptr, &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    path.corners.reserve(cornerCount);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    // Set after the last failure return, so a false result leaves the path Invalid and without
    // corners.
    path.status = reached ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return true;
}

bool NavQuery::MightReach(const Vector3& from, const Vector3& to) {
    // The same ends CalculatePath would search between.
    Vector3 start, end;
    const dtPolyRef startRef = FindNearest(from, kStartExtents, start);
    if (!startRef) return false;
    const dtPolyRef endRef = FindNearest(to, kEndExtents, end);
    if (!endRef) return false;
    // True is no promise of a Complete path, since CalculatePath can still run out of nodes or
    // corridor space.
    return !islands_ || islands_->SameIsland(startRef, endRef);
}

// Measures the walk along a corridor already found, without a new search. With no corridor, or one
// Detour cannot straighten, it falls back to the direct distance.
float NavQuery::CorridorLength(const Vector3& from, const Vector3& to, const dtPolyRef* polys, int count) {
    if (count <= 0 || !query_) return glm::distance(from, to);
    constexpr int kMax = 64;
    float corners[kMax * 3];
    int n = 0;
    if (dtStatusFailed(
            query_->findStraightPath(&from.x, &to.x, polys, count, corners, nullptr, nullptr, &n, kMax)) ||
        n == 0)
        return glm::distance(from, to);
    float length = 0;
    // Starting at `from` counts any gap to the first corner. Corners (0,0,0), (3,0,0), (3,0,4)
    // from the origin give 0 + 3 + 4 = 7.
    Vector3 previous = from;
    for (int i = 0; i < n; ++i) {
        const Vector3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        length += glm::distance(previous, c);
        previous = c;
    }
    // A corridor with more turns than kept here: the rest is counted straight, which can only be shorter.
    if (n == kMax) length += glm::distance(previous, to);
    return length;
}

}  // namespace platform
