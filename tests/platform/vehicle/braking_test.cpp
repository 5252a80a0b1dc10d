// The traffic driver's braking maths as tables: the speed that still stops in a gap, whether something seen
// ahead is in the car's way (now, or by the time the car gets there), the brake pedal, and where a point
// stands against the route ahead.
#include "platform/vehicle/braking.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/path_ahead.h"
#include "platform/vehicle/waypoint_route.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace platform {
namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

TEST(Braking, SpeedToStopWithinAGap) {
    struct Case {
        float gap, deceleration, kmh;
    } cases[] = {
        {0, 4, 0},       // no room: stand
        {-1, 4, 0},      // already too close
        {12.5f, 4, 36},  // v² = 2 a d: 10 m/s
        {50, 4, 72},     // four times the room, twice the speed
        {12.5f, 0, 0},   // a car that cannot slow may not move
        {std::nanf(""), 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " at " << c.deceleration << " m/s2");
        EXPECT_NEAR(Braking::SpeedToStopWithin(c.gap, c.deceleration), c.kmh, 1e-3f);
    }
}

TEST(Braking, WhatIsInTheCarsWay) {
    // A car 1.8 m wide with 0.6 m to spare each side: a corridor of 1.5 m either side of its path. People
    // are 0.25 m round; `along` is to their middle.
    const float corridor = 1.5f, foresight = 1.5f;
    struct Case {
        const char* what;
        PathObstacle o;
        float speed;  // the car's, m/s
        float blocksAt;
    } cases[] = {
        {"standing in the lane", {10, 0.3f, 0, 0.25f, 0.25f}, 10, 9.75f},
        {"on the corridor's edge", {10, 1.7f, 0, 0.25f, 0.25f}, 10, 9.75f},
        {"waiting on the kerb", {10, 2.3f, 0, 0.25f, 0.25f}, 10, kNever},
        {"walking along the kerb", {10, 2.3f, 0.05f, 0.25f, 0.25f}, 10, kNever},
        {"stepping in from the left, there before the car", {10, -2.5f, 1.5f, 0.25f, 0.25f}, 10, 9.75f},
        {"stepping in from the right, there before the car", {10, 2.5f, -1.5f, 0.25f, 0.25f}, 10, 9.75f},
        {"walking away from the lane", {10, 2.3f, 1.5f, 0.25f, 0.25f}, 10, kNever},
        {"too slow to reach the lane before the car", {4, 3.5f, -1.0f, 0.25f, 0.25f}, 10, kNever},
        {"running over the whole lane in one go", {8, -3.5f, 6, 0.25f, 0.25f}, 8, 7.75f},
        {"far off, seen only as far as the foresight reaches", {20, 3.5f, -1.0f, 0.25f, 0.25f}, 2, kNever},
        {"a stopped car still sees somebody walk in", {6, 2.5f, -1.0f, 0.25f, 0.25f}, 0, 5.75f},
        {"right in front of the bumper", {0.1f, 0, 0, 0.25f, 0.25f}, 10, 0},
        {"a car in the next lane", {8, -4, 0, 2.2f, 0.9f}, 10, kNever},
        {"a car pulling across without foresight", {8, -3, 2, 2.2f, 0.9f}, 10, kNever},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool car = c.o.alongHalf > 1;
        EXPECT_FLOAT_EQ(Braking::BlockingDistance(c.o, c.speed, corridor, car ? 0 : foresight), c.blocksAt);
    }
}

TEST(Braking, ThePedalIsFirmAsSoonAsTheCarIsTooFast) {
    struct Case {
        float speed, target, pedal;
    } cases[] = {
        {30, 30, 0},    {20, 30, 0}, {30.5f, 30, 0.25f}, {32, 30, 0.25f},
        {34, 30, 0.5f}, {38, 30, 1}, {36, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " km/h for " << c.target);
        EXPECT_FLOAT_EQ(Braking::PedalFor(c.speed, c.target), c.pedal);
    }
}

TEST(PathAhead, PlacesPointsAlongTheRouteRoundABend) {
    // North 20 m, then a right-angle turn east.
    Engine engine;
    auto o = std::make_unique<GameObject>("Route");
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(0, 0, 20), Vector3(20, 0, 20), Vector3(20, 0, 0)}) {
        auto w = std::make_unique<GameObject>("Waypoint");
        w->transform().SetLocalPosition(p);
        o->AddChild(std::move(w));
    }
    auto& route = o->AddComponent<WaypointRoute>();
    engine.AddRoot(std::move(o));
    route.Refresh();

    PathAhead path;
    path.Build(route, 1, {0.5f, 0, 5}, 30);  // on the first leg, 5 m up it, a little right of the line
    ASSERT_EQ(path.count(), 3u);
    struct Case {
        Vector3 point;
        float along, lateral;
    } cases[] = {
        {{0, 0, 5}, 0, 0},                              // the start
        {{1, 0, 12}, 7, 1},                             // right of the first leg
        {{-2, 0, 12}, 7, -2},                           // left of it
        {{8, 0, 22}, 23, -2},                           // round the bend: north of the second leg is its left
        {{8, 0, 18.5f}, 23, 1.5f}, {{0, 0, 2}, -3, 0},  // behind the start: the first leg goes on backwards
        {{45, 0, 20}, 60, 0},                           // past the end: the last leg goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.z);
        const PathAhead::Place p = path.Locate(c.point);
        EXPECT_NEAR(p.along, c.along, 1e-3f);
        EXPECT_NEAR(p.lateral, c.lateral, 1e-3f);
    }
}

}  // namespace
}  // namespace platform
