// Where a civilian walks: random reachable points of the navigation mesh around it.
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "support/civilian_world.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace game::test {
namespace {

using platform::Vector3;

float Flat(const Vector3& a, const Vector3& b) {
    return glm::length(Vector3(a.x - b.x, 0, a.z - b.z));
}

bool CompletePath(const Vector3& from, const Vector3& to) {
    platform::NavMeshPath path;
    return platform::NavMesh::CalculatePath(from, to, path) &&
           path.status == platform::NavMeshPathStatus::Complete;
}

// A civilian that walks (idleTime 0) and has had its first frame.
CivilianStateManager& Walker(CivilianWorld& w, const Vector3& at, float wanderRadius = 8) {
    CivilianStateManager& c = w.Civilian("Civilian", at, {.idleTime = 0, .wanderRadius = wanderRadius});
    w.engine.Frame(0.02);
    return c;
}

TEST(CivilianDestination, RandomPointsAreReachableMeshPointsWithinTheRadius) {
    for (float radius : {1.0f, 4.0f, 9.0f, 15.0f}) {
        CivilianWorld w;
        w.Bake();
        CivilianStateManager& c = Walker(w, {2, 0, -1});
        const auto& agent = *c.gameObject().GetComponent<platform::NavMeshAgent>();
        const Vector3 at = c.transform().position();
        float farthest = 0;
        for (int i = 0; i < 40; ++i) {
            const Vector3 p = c.GetRandomLocation(radius);
            farthest = std::max(farthest, Flat(p, at));
            ASSERT_LE(Flat(p, at), radius + 0.05f) << "radius " << radius;
            ASSERT_TRUE(platform::NavMesh::SamplePosition(p, 0.05f)) << "on the mesh, radius " << radius;
            ASSERT_TRUE(CompletePath(at, p)) << "radius " << radius;
            ASSERT_LT(glm::length(agent.destination() - p), 0.05f) << "the agent was sent there";
        }
        EXPECT_GT(farthest, radius * 0.6f) << "the points spread over the radius, not only near the centre";
    }
}

TEST(CivilianDestination, NeverAPointInAHoleOrOnAnIslandNoPathReaches) {
    // A 40 x 40 m floor with an 8 x 8 m hole at x in [4, 12], z in [-4, 4], and a 6 x 6 m island 4 m off
    // its edge at x in [24, 30]. The civilian stands between the hole and the edge; a 14 m radius reaches
    // over both.
    CivilianWorld w(false);
    w.navFloor->AddFloor(-20, 4, -20, 20)
        .AddFloor(12, 20, -20, 20)
        .AddFloor(4, 12, -20, -4)
        .AddFloor(4, 12, 4, 20)
        .AddFloor(24, 30, -3, 3);
    w.Bake();
    CivilianStateManager& c = Walker(w, {16, 0, 0});
    const Vector3 at = c.transform().position();
    int nearTheIsland = 0;
    for (int i = 0; i < 80; ++i) {
        const Vector3 p = c.GetRandomLocation(14);
        ASSERT_FALSE(p.x > 4 && p.x < 12 && p.z > -4 && p.z < 4) << p.x << ", " << p.z << " lies in the hole";
        ASSERT_LT(p.x, 20.1f) << "the island cannot be reached";
        ASSERT_TRUE(CompletePath(at, p));
        if (p.x > 18) ++nearTheIsland;
    }
    EXPECT_GT(nearTheIsland, 0) << "the shore towards the island is still chosen";
}

TEST(CivilianDestination, WithNoReachablePointTheSearchGivesUpForTheFrameAndTriesAgainNext) {
    // No mesh under the civilian: every draw fails, the frame still ends.
    CivilianWorld w(false);
    w.navFloor->AddFloor(60, 80, -10, 10);
    w.Bake();
    CivilianStateManager& c = Walker(w, {0, 0, 0});
    const auto& agent = *c.gameObject().GetComponent<platform::NavMeshAgent>();
    ASSERT_EQ(CivilianWorld::StateName(c), "Walk");
    EXPECT_EQ(c.GetRandomLocation(8), c.transform().position()) << "nothing found: no destination to keep";
    for (int i = 0; i < 5; ++i) w.engine.Frame(0.02);
    EXPECT_FALSE(agent.hasPath());

    // Ground appears under it: the next frame step makes the owed search.
    w.navFloor->AddFloor(-20, 20, -20, 20);
    w.Bake();
    w.engine.Frame(0.02);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_LE(Flat(agent.destination(), c.transform().position()), 8.05f);
}

TEST(CivilianDestination, AWalkerGoesFromPointToPointAndNeverStandsAgain) {
    CivilianWorld w;
    w.Bake();
    CivilianStateManager& c = Walker(w, {0, 0, 0}, 5);
    const auto& agent = *c.gameObject().GetComponent<platform::NavMeshAgent>();
    std::set<std::pair<int, int>> targets;  // destinations by decimetre
    float walked = 0;
    Vector3 last = c.transform().position();
    for (int i = 0; i < 1000; ++i) {  // 20 s
        w.engine.Frame(0.02);
        ASSERT_EQ(CivilianWorld::StateName(c), "Walk");
        const Vector3 d = agent.destination();
        targets.insert({static_cast<int>(d.x * 10), static_cast<int>(d.z * 10)});
        walked += Flat(c.transform().position(), last);
        last = c.transform().position();
    }
    // 20 s at 1.5 m/s is 30 m; points within 5 m are a few metres apart, so the civilian arrived many times.
    EXPECT_GT(walked, 20);
    EXPECT_GE(targets.size(), 4u);
}

TEST(CivilianDestination, ArrivalMeansAPlannedPathWithinTwoMetresOfItsEnd) {
    CivilianWorld w;
    w.Bake();
    CivilianStateManager& c = Walker(w, {0, 0, 0});
    auto& agent = *c.gameObject().GetComponent<platform::NavMeshAgent>();
    struct Case {
        Vector3 target;
        bool arrived;
    };
    const Case cases[] = {
        {{1.5f, 0, 0}, true}, {{0, 0, 1.9f}, true}, {{2.5f, 0, 0}, false}, {{8, 0, 3}, false}};
    for (const Case& k : cases) {
        agent.Warp({0, 0, 0});
        agent.isStopped = true;  // keep it where it is while the path is planned
        agent.SetDestination(k.target);
        EXPECT_FALSE(c.HasArrived()) << "pending";
        w.engine.Frame(0.02);
        EXPECT_EQ(c.HasArrived(), k.arrived) << k.target.x << ", " << k.target.z;
    }
}

}  // namespace
}  // namespace game::test
