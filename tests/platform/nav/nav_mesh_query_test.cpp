/*
 * Tests the questions game code asks of a baked mesh: the nearest walkable point, a path between
 * two points, and whether a target can be reached at all. The fixture bakes NavTestScene for each
 * test: a floor split by a wall, with an island that no path reaches. Expected values come from
 * that geometry, with tolerances because the baked surface only approximates it. The last two
 * tests make their own engine, one with a wall that is left out of the bake and one with no
 * geometry.
 */
#include "platform/log/log_capture.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "support/nav_test_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

using testing_support::NavTestScene;

class NavMeshQueryTest : public ::testing::Test {
  protected:
    void SetUp() override { NavTestScene::Build(engine); }
    Engine engine;
};

// The wall cases bracket the limit: the nearest walkable point is about 1.4 from the origin, so a
// reach of 1.2 finds nothing and 1.6 finds it. A point too far away gives no result, not a clamped
// one.
TEST_F(NavMeshQueryTest, SamplePositionFindsTheFloorOnlyWithinTheDistance) {
    struct Case {
        const char* name;
        Vector3 point;
        float maxDistance;
        bool found;
        float distance;  // expected when found
    };
    const Case cases[] = {
        {"on the floor", {-5, 0, 3}, 0.5f, true, 0},
        {"above the floor, within reach", {-5, 1.5f, 3}, 2, true, 1.5f},
        {"above the floor, out of reach", {-5, 1.5f, 3}, 1, false, 0},
        {"inside the wall at its foot, reach short of its walkable edge", {0, 0, 0}, 1.2f, false, 0},
        {"inside the wall at its foot, reach past its walkable edge", {0, 0, 0}, 1.6f, true, 1.4f},
        {"far outside the city", {200, 0, 0}, 5, false, 0},
        {"no reach at all", {-5, 0, 3}, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = NavMesh::SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.found)
            << (hit ? hit->position.x : 0) << "," << (hit ? hit->position.y : 0) << ","
            << (hit ? hit->position.z : 0);
        // Presence was already matched against the case, so a miss here is an expected one with
        // nothing more to check.
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 0.15f);
        // Much tighter than the check before it: whatever the mesh's own error, the reported
        // distance must belong to the reported position.
        EXPECT_NEAR(hit->distance, glm::distance(hit->position, c.point), 1e-4f);
        EXPECT_NEAR(hit->position.y, 0, 0.15f);
    }
}

TEST_F(NavMeshQueryTest, PathAroundTheWallIsCompleteAndNeverCutsThroughIt) {
    NavMeshPath path;
    const Vector3 from(-5, 0, 0), to(5, 0, 0);
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The straight line is blocked, so there must be a start, at least one bend and an end.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners.front(), from), 0, 0.15f);
    EXPECT_NEAR(glm::distance(path.corners.back(), to), 0, 0.15f);
    // Round an end of the wall: at least the two legs to (0, +-10) and back.
    const float around = 2 * std::sqrt(5.0f * 5.0f + 10.0f * 10.0f);
    // Each leg to a wall end is sqrt(125), about 11.18, so around is about 22.36 and the length
    // must lie between 21.86 and 25.36. The slack below allows for corners that are slightly off;
    // the slack above allows for the clearance kept from the wall.
    EXPECT_GT(path.Length(), around - 0.5f);
    EXPECT_LT(path.Length(), around + 3);
    for (size_t i = 1; i < path.corners.size(); ++i) {
        // Samples 2% of a leg at a time, about 0.22 units on a leg of 11.18, since corners that
        // are clear of the wall do not prove that the line between them is.
        for (float t = 0; t <= 1; t += 0.02f) {
            const Vector3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
            ASSERT_FALSE(NavTestScene::InsideWall(p, 0.2f)) << "leg " << i << " at t=" << t;
        }
    }
}

TEST_F(NavMeshQueryTest, PathToTheIslandIsPartialAndEndsAtTheNearestReachablePoint) {
    NavMeshPath path;
    // A partial path still returns true, so a caller that needs to arrive has to look at the
    // status as well.
    ASSERT_TRUE(NavMesh::CalculatePath({10, 0, 0}, NavTestScene::kIslandCenter, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    const Vector3 end = path.corners.back();
    // The floor's east edge, kept one agent radius in, facing the island.
    EXPECT_NEAR(end.x, NavTestScene::kHalfFloor - 0.4f, 0.3f);
    EXPECT_NEAR(end.z, 0, 1.0f);
}

TEST_F(NavMeshQueryTest, MightReachRefusesExactlyWhatNoPathCanReach) {
    // The answer must never refuse a target a complete path reaches: each case is checked against the
    // search itself.
    struct Case {
        const char* name;
        Vector3 from, to;
        bool mightReach;
    };
    const Case cases[] = {
        {"round the wall, across the floor's tiles", {-15, 0, -15}, {15, 0, 15}, true},
        {"a step away", {-5, 0, 3}, {-4, 0, 3}, true},
        {"from the floor to the island", {10, 0, 0}, NavTestScene::kIslandCenter, false},
        {"from the island to the floor", NavTestScene::kIslandCenter, {-10, 0, 0}, false},
        {"across the island", {31, 0, -2}, {35, 0, 2}, true},
        {"from off the mesh", {100, 0, 100}, {5, 0, 0}, false},
        {"to nowhere near the mesh", {-5, 0, 0}, {0, 0, 100}, false},
    };
    NavMeshWorld& world = engine.Service<NavMeshWorld>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(world.MightReach(c.from, c.to), c.mightReach);
        NavMeshPath path;
        const bool complete =
            world.CalculatePath(c.from, c.to, path) && path.status == NavMeshPathStatus::Complete;
        // Ties the table to the real search. If MightReach and the table were wrong in the same
        // way, this line would still fail.
        EXPECT_EQ(complete, c.mightReach);
    }
}

TEST_F(NavMeshQueryTest, PathIsInvalidFromOffTheMeshOrToNowhere) {
    struct Case {
        const char* name;
        Vector3 from, to;
    };
    const Case cases[] = {
        {"start outside the city", {100, 0, 100}, {5, 0, 0}},
        {"start high in the air", {-5, 10, 0}, {5, 0, 0}},
        {"start inside the wall", {0, 1, 0}, {5, 0, 0}},
        {"target far from any mesh", {-5, 0, 0}, {0, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshPath path;
        // A leftover corner from an earlier use: a failed search must clear the path, or an agent
        // could follow stale corners.
        path.corners.push_back({1, 2, 3});
        EXPECT_FALSE(NavMesh::CalculatePath(c.from, c.to, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
        EXPECT_TRUE(path.corners.empty());
    }
}

TEST(NavMeshGeometry, OnlyNavigationStaticGeometryBlocksPaths) {
    Engine engine;
    NavTestScene::Build(engine, /*wallIsNavigationStatic=*/false);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // Start and end only: the path runs straight through where the wall stands, 10 units instead
    // of about 22.
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(path.Length(), 10, 0.1f);
}

TEST(NavMeshEmpty, SceneWithoutGeometryAnswersNotFoundAndAgentsStayPut) {
    Engine engine;
    LogCapture::Get().Clear();
    auto object = std::make_unique<GameObject>("Walker");
    object->transform().SetPosition({1, 0, 2});
    auto& agent = object->AddComponent<NavMeshAgent>();
    engine.AddRoot(std::move(object));
    auto& world = engine.Service<NavMeshWorld>();
    world.Rebuild();
    EXPECT_EQ(world.lastBuild().source, NavMeshWorld::Source::Empty);
    EXPECT_EQ(LogCapture::Get().Count("navigation mesh is empty"), 1u);

    // The generous reach rules out distance as the reason for the miss.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 100).has_value());
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    EXPECT_FALSE(agent.isOnNavMesh());
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    EXPECT_EQ(agent.transform().position(), Vector3(1, 0, 2));
    // With no path the distance is infinite, not 0, so code that waits for a small remaining
    // distance does not take the agent for arrived.
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));
}

}  // namespace
}  // namespace platform
