/*
 * Walks navigation agents over a baked test scene and checks their paths, speed, turning and
 * membership of the crowd. An agent joins when its object is added to the engine, SetDestination
 * asks for a path, and engine frames then work the path out and move the agent. Most tests
 * therefore create an agent, give it a destination and run frames of 0.02 s until a condition
 * holds or the time is up. Until a path is ready the remaining distance is infinite, so arrival
 * tests of the form remaining <= limit stay false.
 */
#include "platform/nav/nav_mesh_agent.h"
#include "platform/log/log_capture.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "support/nav_test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace platform {
namespace {

using testing_support::NavTestScene;

// Each test gets its own engine and scene. SetUp builds the scene and fills in world, which is
// null before that.
class NavMeshAgentTest : public ::testing::Test {
  protected:
    void SetUp() override { world = &NavTestScene::Build(engine); }

    NavMeshAgent& MakeAgent(const std::string& name, const Vector3& at,
                            const std::function<void(NavMeshAgent&)>& setUp = {}) {
        // The settings callback runs before AddRoot, so the agent joins the scene with its radius,
        // speed and flags already set. AddRoot then takes ownership of the object. The returned
        // reference stays valid because the object itself does not move, but it must not be used
        // after the object is destroyed.
        auto object = std::make_unique<GameObject>(name);
        object->transform().SetPosition(at);
        auto& agent = object->AddComponent<NavMeshAgent>();
        if (setUp) setUp(agent);
        engine.AddRoot(std::move(object));
        return agent;
    }
    // Runs frames until `done` holds or `seconds` of game time have passed; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds,
                  const std::function<void()>& eachFrame = {}) {
        // At 0.02 s a frame, 2 seconds make 100 frames. eachFrame runs before done, so the
        // observer also sees the frame in which the condition first holds. A done that returns
        // false throughout simply runs the whole time, and several tests use it that way.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            engine.Frame(0.02);
            if (eachFrame) eachFrame();
            if (done()) return true;
        }
        return false;
    }

    Engine engine;
    NavMeshWorld* world = nullptr;
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallAndArrivesWithinItsStoppingDistance) {
    NavMeshAgent& agent = MakeAgent("Walker", {-5, 0, 0}, [](NavMeshAgent& a) { a.stoppingDistance = 0.5f; });
    ASSERT_TRUE(agent.isOnNavMesh());
    const Vector3 target(5, 0, 0);
    ASSERT_TRUE(agent.SetDestination(target));
    // SetDestination only accepts the request. The path is still pending until a frame runs, and
    // the infinite distance keeps a caller from taking a fresh request for an arrival.
    EXPECT_TRUE(agent.pathPending());
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));

    engine.Frame(0.02);
    EXPECT_FALSE(agent.pathPending());
    const float planned = agent.remainingDistance();
    // The detour from (-5, 0) by way of (0, 10) to (5, 0) has two legs of sqrt(5^2 + 10^2) =
    // 11.18, together 22.36, less 0.5 of slack. A straight line through the wall would be only 10.
    EXPECT_GT(planned, 2 * std::sqrt(125.0f) - 0.5f);  // round an end of the wall, not through it

    bool touchedWall = false;
    float lastRemaining = planned;
    bool remainingGrew = false;
    const bool arrived = RunUntil([&] { return agent.remainingDistance() <= agent.stoppingDistance; }, 30,
                                  [&] {
                                      touchedWall = touchedWall || NavTestScene::InsideWall(
                                                                       agent.transform().position(), 0.1f);
                                      const float r = agent.remainingDistance();
                                      // The 0.05 allows small corrections along the way. A larger
                                      // rise between two frames would mean that the agent was led
                                      // backwards or its path was replanned to a longer one.
                                      remainingGrew = remainingGrew || r > lastRemaining + 0.05f;
                                      lastRemaining = r;
                                  });
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(touchedWall);
    EXPECT_FALSE(remainingGrew);
    EXPECT_LT(glm::distance(agent.transform().position(), target), agent.stoppingDistance + 0.3f);
    // It stays arrived (the game's arrival test keeps answering) and comes to rest.
    for (int i = 0; i < 50; ++i) engine.Frame(0.02);
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance + 0.3f);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    // Arriving does not drop the path, so remainingDistance goes on giving a finite answer.
    EXPECT_TRUE(agent.hasPath());
}

TEST_F(NavMeshAgentTest, DisabledAgentReportsInfinityStaysStillAndRejoinsWhereItStands) {
    NavMeshAgent& agent = MakeAgent("Walker", {-5, 0, -15});
    ASSERT_TRUE(agent.SetDestination({5, 0, -15}));
    for (int i = 0; i < 20; ++i) engine.Frame(0.02);
    ASSERT_TRUE(std::isfinite(agent.remainingDistance()));

    // Switching off takes effect at once: no frame runs before these checks. A disabled agent also
    // refuses new destinations.
    agent.SetEnabled(false);
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({5, 0, -15}));
    // Moved while disabled (a ragdoll getting up elsewhere), it joins the crowd there when enabled.
    agent.transform().SetPosition({-10, 0.3f, 12});
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    // The comparison is exact on purpose. While disabled, the agent must leave the transform
    // alone, even the height of 0.3 above the floor.
    EXPECT_EQ(agent.transform().position(), Vector3(-10, 0.3f, 12));
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));

    // Enabling places the agent at the nearest mesh point right away, keeping x and z and bringing
    // the height from 0.3 down to about 0.
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().x, -10, 0.05f);
    EXPECT_NEAR(agent.transform().position().z, 12, 0.05f);
    EXPECT_NEAR(agent.transform().position().y, 0, 0.15f);
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));  // the old path is gone
    EXPECT_EQ(world->placedAgentCount(), 1);
}

TEST_F(NavMeshAgentTest, InactiveObjectLeavesTheCrowd) {
    NavMeshAgent& agent = MakeAgent("Walker", {-5, 0, -15});
    agent.SetDestination({5, 0, -15});
    // Deactivating the object acts on the crowd as disabling the agent does, and the count changes
    // both ways without a frame in between.
    agent.gameObject().SetActive(false);
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));
    EXPECT_EQ(world->placedAgentCount(), 0);
    agent.gameObject().SetActive(true);
    EXPECT_EQ(world->placedAgentCount(), 1);
}

TEST_F(NavMeshAgentTest, CrossingAgentsKeepApartAndBothArrive) {
    NavMeshAgent& a = MakeAgent("A", {-8, 0, -15});
    NavMeshAgent& b = MakeAgent("B", {8, 0, -15});
    ASSERT_TRUE(a.SetDestination({8, 0, -15}));
    ASSERT_TRUE(b.SetDestination({-8, 0, -15}));
    // Starts far above any real distance so that the first frame replaces it.
    float closest = 1e9f;
    const bool arrived = RunUntil(
        [&] {
            // Both agents must be within tolerance in the same frame, so the one that arrives
            // first has to stay there.
            return a.remainingDistance() <= NavMeshAgent::kArrivalTolerance &&
                   b.remainingDistance() <= NavMeshAgent::kArrivalTolerance;
        },
        30,
        [&] {
            closest = std::min(closest, glm::distance(a.transform().position(), b.transform().position()));
        });
    EXPECT_TRUE(arrived);
    // Head-on on one line: avoidance has to step them aside; their discs may touch but not sink into each
    // other.
    EXPECT_GE(closest, std::max(a.radius, b.radius));
    EXPECT_LT(closest, 3.0f);  // they did meet on the way
}

TEST_F(NavMeshAgentTest, TimeScaleZeroHoldsAgents) {
    NavMeshAgent& agent = MakeAgent("Walker", {-5, 0, -15});
    agent.SetDestination({5, 0, -15});
    engine.Frame(0.02);
    // Frames go on running at scale zero, but no game time passes in them. The held position is
    // compared exactly, so even a tiny drift would fail.
    engine.time().SetTimeScale(0);
    const Vector3 held = agent.transform().position();
    for (int i = 0; i < 20; ++i) engine.Frame(0.02);
    EXPECT_EQ(agent.transform().position(), held);
    engine.time().SetTimeScale(1);
    // Twenty frames are 0.4 s of game time, and the agent must resume its old destination without
    // being asked again.
    for (int i = 0; i < 20; ++i) engine.Frame(0.02);
    EXPECT_GT(agent.transform().position().x, held.x + 0.5f);
}

TEST_F(NavMeshAgentTest, TurnsTowardItsMotionAtItsAngularSpeed) {
    // Starts facing +Z and walks toward +X: a quarter turn at 90 degrees per second.
    NavMeshAgent& agent = MakeAgent("Walker", {-8, 0, -15}, [](NavMeshAgent& a) { a.angularSpeed = 90; });
    agent.SetDestination({8, 0, -15});
    float previousYaw = 0;
    float largestStep = 0;
    // The quarter turn needs 1 s at this speed, so 2 s leaves time to finish it and to show that
    // it settles.
    RunUntil([] { return false; }, 2,
             [&] {
                 const Vector3 f = agent.transform().forward();
                 // With x as the first argument, yaw is 0 facing +Z and 90 facing +X.
                 const float yaw = glm::degrees(std::atan2(f.x, f.z));
                 largestStep = std::max(largestStep, std::abs(yaw - previousYaw));
                 previousYaw = yaw;
             });
    // 90 degrees per second over 0.02 s allows 1.8 degrees a frame, with 0.01 for rounding.
    EXPECT_LE(largestStep, 90 * 0.02f + 0.01f);
    EXPECT_NEAR(previousYaw, 90, 3);
    EXPECT_NEAR(agent.transform().forward().y, 0, 1e-4f);
}

TEST_F(NavMeshAgentTest, ImpossibleSettingsAreReportedAndClamped) {
    LogCapture::Get().Clear();
    // The bad values are set before the agent joins the scene, and both reports are expected
    // without running a frame.
    NavMeshAgent& agent = MakeAgent("Bad", {-5, 0, -15}, [](NavMeshAgent& a) {
        a.radius = -1;
        a.speed = -2;
    });
    EXPECT_TRUE(LogCapture::Get().Contains("NavMeshAgent on Bad: radius -1 is out of range; using 0"));
    EXPECT_TRUE(LogCapture::Get().Contains("NavMeshAgent on Bad: speed -2 is out of range; using 0"));
    EXPECT_EQ(agent.radius, 0);
    EXPECT_EQ(agent.speed, 0);
    // Set bad again from code while walking: reported again, clamped, and the frame goes on.
    agent.speed = 3;
    // Speed was clamped to 0 above, so it is given a usable value before this walk.
    ASSERT_TRUE(agent.SetDestination({5, 0, -15}));
    agent.acceleration = -5;
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    EXPECT_TRUE(LogCapture::Get().Contains("NavMeshAgent on Bad: acceleration -5 is out of range; using 0"));
    EXPECT_EQ(agent.acceleration, 0);
    // Clamping writes 0 back into the field, so later frames find a valid value and the ten frames
    // produce one report, not ten.
    EXPECT_EQ(LogCapture::Get().Count("acceleration -5"), 1u);
}

TEST_F(NavMeshAgentTest, DestroyedAgentLeavesTheCrowdAndOthersWalkOn) {
    NavMeshAgent& gone = MakeAgent("Gone", {-5, 0, -15});
    NavMeshAgent& stays = MakeAgent("Stays", {-5, 0, 15});
    gone.SetDestination({5, 0, -15});
    stays.SetDestination({5, 0, 15});
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    engine.Destroy(gone.gameObject());
    // The count is read after a frame has followed Destroy. From here on gone must not be touched.
    engine.Frame(0.02);
    EXPECT_EQ(world->placedAgentCount(), 1);
    EXPECT_TRUE(RunUntil([&] { return stays.remainingDistance() <= NavMeshAgent::kArrivalTolerance; }, 10));
}

TEST_F(NavMeshAgentTest, WarpAndTeleportPutTheAgentOnTheMeshWhereAsked) {
    NavMeshAgent& agent = MakeAgent("Walker", {-5, 0, -15});
    // A warp to a point with no mesh nearby is refused and leaves the agent where it was.
    EXPECT_FALSE(agent.Warp({200, 0, 0}));
    EXPECT_NEAR(agent.transform().position().x, -5, 0.05f);
    // The target is 0.5 above the floor. The warp still succeeds, and the agent ends up on the
    // mesh instead of at the height given.
    ASSERT_TRUE(agent.Warp({10, 0.5f, 10}));
    EXPECT_NEAR(agent.transform().position().x, 10, 0.05f);
    EXPECT_NEAR(agent.transform().position().y, 0, 0.15f);

    // Moved by plain transform code mid-walk: it carries on to its destination from there.
    ASSERT_TRUE(agent.SetDestination({15, 0, -15}));
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    // The crowd keeps its own idea of where the agent is. The next frame must adopt the new
    // position, not pull the transform back to the old one.
    agent.transform().SetPosition({10, 0, -15});
    engine.Frame(0.02);
    EXPECT_NEAR(agent.transform().position().x, 10, 0.2f);
    EXPECT_TRUE(RunUntil([&] { return agent.remainingDistance() <= NavMeshAgent::kArrivalTolerance; }, 10));
    EXPECT_NEAR(agent.transform().position().x, 15, 0.3f);
}

TEST_F(NavMeshAgentTest, DestinationOnTheIslandGivesAPartialPathToTheShore) {
    NavMeshAgent& agent = MakeAgent("Walker", {10, 0, 0});
    // The request is accepted even though the island cannot be reached, so callers have to read
    // pathStatus to learn that the path is only partial.
    ASSERT_TRUE(agent.SetDestination(NavTestScene::kIslandCenter));
    // The path ends on the mesh's edge, which the crowd keeps an agent's radius clear of.
    RunUntil([] { return false; }, 6);
    EXPECT_LE(agent.remainingDistance(), agent.radius + NavMeshAgent::kArrivalTolerance);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Partial);
    // A small remaining distance alone does not show where the path ended. This bound ties it to
    // the shore, and the z check below shows that the agent went straight there.
    EXPECT_GT(agent.transform().position().x, NavTestScene::kHalfFloor - 0.4f - 2 * agent.radius);
    EXPECT_NEAR(agent.transform().position().z, 0, 0.5f);
}

TEST_F(NavMeshAgentTest, WithoutAutoBrakingItKeepsItsSpeedToTheEnd) {
    // The two lanes lie 30 apart, which keeps the agents out of each other's way so that only
    // braking differs.
    NavMeshAgent& braking = MakeAgent("Braking", {-8, 0, -15});
    NavMeshAgent& coasting =
        MakeAgent("Coasting", {-8, 0, 15}, [](NavMeshAgent& a) { a.autoBraking = false; });
    braking.SetDestination({8, 0, -15});
    coasting.SetDestination({8, 0, 15});
    // Speeds are not negative, so -1 marks a value not taken yet, and each agent is sampled once,
    // in its first frame past x = 7.6, which is 0.4 before the goal.
    float brakingSpeedNearEnd = -1, coastingSpeedNearEnd = -1;
    RunUntil([] { return false; }, 8,
             [&] {
                 if (brakingSpeedNearEnd < 0 && braking.transform().position().x > 7.6f)
                     brakingSpeedNearEnd = glm::length(braking.velocity());
                 if (coastingSpeedNearEnd < 0 && coasting.transform().position().x > 7.6f)
                     coastingSpeedNearEnd = glm::length(coasting.velocity());
             });
    EXPECT_LT(brakingSpeedNearEnd, 0.8f * braking.speed);
    EXPECT_GT(coastingSpeedNearEnd, 0.9f * coasting.speed);
    // Unbraked, it only slows after arriving, at its acceleration: v^2 / 2a past the end.
    const float overshoot = coasting.speed * coasting.speed / (2 * coasting.acceleration);
    EXPECT_NEAR(coasting.transform().position().x, 8 + overshoot, 0.3f);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Straight walks along a grid line through the corner of two mesh tiles (a patrol between points with the
// same z): from some starts the crowd's move along the mesh stops dead at the tile edge while the agent keeps
// its speed. Every walk must arrive, also after the agent paused (switched off) on the way, as a patrolling
// guard does.
TEST(NavMeshAgentWalks, StraightWalksThroughTileCornersArrive) {
    // Uses its own flat floor, 200 on a side and without walls, so nothing but the mesh itself can
    // stop a walker.
    Engine engine;
    auto floor = std::make_unique<GameObject>("Floor");
    floor->AddComponent<testing_support::BoxGeometry>().AddFloor(-100, 100, -100, 100);
    engine.AddRoot(std::move(floor));
    engine.Service<NavMeshWorld>().Rebuild();
    struct Case {
        float start;
        bool pause;  // walk towards -6 first and switch off within 2 m of it
    };
    // The pausing cases start at 0 and 2 and switch off about 2 short of -6, so their second walk
    // begins near x = -4, close to where the first three cases start.
    const Case cases[] = {{-4.027197f, false}, {-4.0f, false}, {-3.9f, false}, {0, true}, {2, true}};
    for (const Case& c : cases) {
        auto object = std::make_unique<GameObject>("Walker");
        object->transform().SetPosition({c.start, 0, 0});
        auto& agent = object->AddComponent<NavMeshAgent>();
        agent.speed = 3;
        GameObject& walker = engine.AddRoot(std::move(object));
        engine.Frame(0.02);
        if (c.pause) {
            ASSERT_TRUE(agent.SetDestination({-6, 0, 0}));
            // Written as a negated <= so that the infinite distance of a pending path keeps the
            // loop going. The limit of 300 frames is 6 s, enough for a walk of at most 8 at speed
            // 3.
            for (int i = 0; i < 300 && !(agent.remainingDistance() <= 2); ++i) engine.Frame(0.02);
            agent.SetEnabled(false);
            for (int i = 0; i < 25; ++i) engine.Frame(0.02);
            // Switching off dropped the path, so the agent needs the new destination below before
            // it moves again.
            agent.SetEnabled(true);
        }
        ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
        // From about -4 to 6 takes some 3.4 s at speed 3, well inside the 8 s allowed. A walker
        // that got stuck uses up the frames and then fails the position check.
        for (int i = 0; i < 400 && !(agent.remainingDistance() <= 0.3f); ++i) engine.Frame(0.02);
        EXPECT_NEAR(walker.transform().position().x, 6, 0.3f) << "from " << c.start;
        EXPECT_NEAR(walker.transform().position().z, 0, 0.1f) << "from " << c.start;
        // Removes this walker and runs a frame before the next case, so that the next one has the
        // floor to itself.
        engine.Destroy(walker);
        engine.Frame(0.02);
    }
}

}  // namespace
}  // namespace platform
