// The AI driver on a flat ground: a loop driven in its lane, a stop for something standing in the lane and
// the drive on once it has gone, a person walking into the lane braked for in time while one who steps out
// under the bumper is not, and two cars on one route keeping their distance.
#include "platform/vehicle/ai_driver.h"

#include "platform/math/rotation.h"
#include "platform/physics/layers.h"
#include "platform/vehicle/obstacle_detector.h"
#include "platform/vehicle/waypoint_route.h"
#include "vehicle_fixture.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace platform::vehicle_test {
namespace {

class AIDriverTest : public VehicleFixture {
  protected:
    WaypointRoute* route = nullptr;
    std::vector<Vector3> points;

    // A long thin loop: east along z for 300 m, back west 30 m north of it.
    WaypointRoute& Straight(float z) {
        auto o = std::make_unique<GameObject>("Straight");
        for (const Vector3& p :
             {Vector3(0, 0, z), Vector3(300, 0, z), Vector3(300, 0, z + 30), Vector3(0, 0, z + 30)}) {
            auto w = std::make_unique<GameObject>("Waypoint");
            w->transform().SetLocalPosition(p);
            o->AddChild(std::move(w));
        }
        auto& r = o->AddComponent<WaypointRoute>();
        engine.AddRoot(std::move(o));
        r.Refresh();
        return r;
    }

    // A 60 m square loop, clockwise seen from above, corners rounded with a 8 m radius.
    void Loop() {
        const float lo = 0, hi = 60, r = 8;
        const Vector3 centres[] = {
            {hi - r, 0, hi - r}, {hi - r, 0, lo + r}, {lo + r, 0, lo + r}, {lo + r, 0, hi - r}};
        const float starts[] = {90, 0, -90, -180};
        points.push_back({30, 0, hi});
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k <= 4; ++k) {
                const float a = glm::radians(starts[c] - 22.5f * static_cast<float>(k));
                points.push_back(centres[c] + Vector3(std::cos(a), 0, std::sin(a)) * r);
            }
        }
        auto o = std::make_unique<GameObject>("Route");
        for (const Vector3& p : points) {
            auto w = std::make_unique<GameObject>("Waypoint");
            w->transform().SetLocalPosition(p);
            o->AddChild(std::move(w));
        }
        route = &o->AddComponent<WaypointRoute>();
        engine.AddRoot(std::move(o));
        route->Refresh();
    }

    AIDriver& Traffic(const Vector3& at, float yaw, int start, float cruise = 40,
                      WaypointRoute* on = nullptr) {
        VehicleController& car = Car(at);
        car.transform().SetRotation(QuaternionFromEuler({0, yaw, 0}));
        GameObject& o = car.gameObject();
        // On the game's layers: the detector looks only for cars, characters, the player and props.
        o.SetLayer(Layers::NameToLayer("Car"));
        o.AddChild(std::make_unique<GameObject>("Navigator"));
        auto d = std::make_unique<GameObject>("Detector");
        d->SetLayer(Layers::NameToLayer("Detector"));
        // As the car templates have it: 20 m ahead of the bumper, 1.5 m wider than the car either side.
        d->transform().SetLocalPosition({0, 0, 2.1f});
        auto& box = d->AddComponent<BoxCollider>();
        box.SetTrigger(true);
        box.SetCenter({0, 0.9f, 10});
        box.SetSize({1.8f + 3, 1.4f, 20});
        d->AddComponent<ObstacleDetector>();
        o.AddChild(std::move(d));
        auto& driver = o.AddComponent<AIDriver>();
        driver.cruiseSpeed = cruise;
        driver.SetRoute(on ? on : route, start);
        return driver;
    }

    // Metres from the route's polyline.
    float OffRoute(const Vector3& at) const {
        float best = 1e9f;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector3 a = points[i], b = points[(i + 1) % points.size()];
            const Vector3 p(at.x, 0, at.z);
            const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
            best = std::min(best, glm::length(p - (a + (b - a) * t)));
        }
        return best;
    }

    // A standing obstacle: a kinematic box like a character's bone.
    GameObject& Obstacle(const Vector3& at) {
        auto o = std::make_unique<GameObject>("Obstacle");
        o->SetLayer(Layers::NameToLayer("NPC"));
        o->transform().SetLocalPosition(at);
        o->AddComponent<Rigidbody>().isKinematic = true;
        auto& box = o->AddComponent<BoxCollider>();
        box.SetCenter({0, 0.9f, 0});
        box.SetSize({0.5f, 1.8f, 0.4f});
        return engine.AddRoot(std::move(o));
    }
};

TEST_F(AIDriverTest, DrivesItsLoopInItsLaneAndStaysUpright) {
    Loop();
    AIDriver& driver = Traffic({30, 0.05f, 60}, 90, 0);
    VehicleController& car = *driver.gameObject().GetComponent<VehicleController>();
    float worst = 0, fastest = 0, lowestUp = 1;
    int laps = 0, last = 0;
    for (int i = 0; i < 60 * 50 && laps < 1; ++i) {
        engine.Frame(0.02);
        worst = std::max(worst, OffRoute(Position(car)));
        fastest = std::max(fastest, car.speed());
        lowestUp = std::min(lowestUp, (car.transform().rotation() * Vector3(0, 1, 0)).y);
        if (driver.currentWaypoint < last) ++laps;
        last = driver.currentWaypoint;
    }
    EXPECT_EQ(laps, 1);
    EXPECT_LT(worst, 1.5f);
    EXPECT_GT(fastest, 30);
    EXPECT_GT(lowestUp, 0.95f);
}

TEST_F(AIDriverTest, StopsForSomethingInItsLaneAndDrivesOnOnceItHasGone) {
    Loop();
    AIDriver& driver = Traffic({10, 0.05f, 60}, 90, 0);
    VehicleController& car = *driver.gameObject().GetComponent<VehicleController>();
    GameObject& person = Obstacle({38, 0, 60});
    Seconds(8);
    EXPECT_LT(std::abs(car.speed()), 1);
    const float gap = 38 - 0.2f - (Position(car).x + 2.1f);
    EXPECT_GT(gap, 1.0f);
    EXPECT_LT(gap, 4.0f);
    // It steps off the road (the engine sends no leave for a shape switched off; it is dropped all the same).
    person.SetActive(false);
    Seconds(3);
    EXPECT_GT(car.speed(), 10);
    EXPECT_GT(Position(car).x, 40);
}

TEST_F(AIDriverTest, BrakesForAPersonWalkingIntoItsLaneButNotForOneWhoStepsOutUnderItsBumper) {
    // Each case on a road of its own: a person stands on the kerb 2 m right of the lane's middle, 150 m
    // along it, and walks across when the car's bumper is `stepOutAt` metres away (the car at its cruise).
    struct Case {
        const char* what;
        float stepOutAt;
        bool stopsShort;
    } cases[] = {
        {"seen walking off the kerb", 25, true},
        {"stepping out under the bumper", 2, false},
    };
    struct Run {
        VehicleController* car;
        GameObject* person;
        bool walking = false;
        float closest = 1e9f, speedAtLine = 0;
        bool reachedLine = false;
    };
    std::vector<Run> runs;
    const float personX = 150;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const float z = 100.0f * static_cast<float>(k);
        AIDriver& driver = Traffic({10, 0.05f, z}, 90, 1, 36, &Straight(z));
        runs.push_back(
            {driver.gameObject().GetComponent<VehicleController>(), &Obstacle({personX, 0, z - 2})});
    }
    for (int i = 0; i < 30 * 50; ++i) {
        for (size_t k = 0; k < runs.size(); ++k) {
            Run& r = runs[k];
            const float bumper = Position(*r.car).x + 2.1f;
            const float gap = personX - 0.2f - bumper;
            if (gap <= cases[k].stepOutAt) r.walking = true;
            // Walks at a civilian's pace right across the lane and on to the far side.
            const float lane = 100.0f * static_cast<float>(k);
            Vector3 at = r.person->transform().position();
            if (r.walking && at.z < lane + 3) {
                at.z += 1.5f * 0.02f;
                r.person->transform().SetPosition(at);
            }
            if (std::abs(at.z - lane) < 1.8f) r.closest = std::min(r.closest, gap);
            if (!r.reachedLine && gap <= 0.3f) {
                r.reachedLine = true;
                r.speedAtLine = r.car->speed();
            }
        }
        engine.Frame(0.02);
    }
    for (size_t k = 0; k < runs.size(); ++k) {
        SCOPED_TRACE(cases[k].what);
        const Run& r = runs[k];
        if (cases[k].stopsShort) {
            // It waited for them and, once they had crossed, drove on past.
            EXPECT_GT(r.closest, 0.5f);
            EXPECT_GT(Position(*r.car).x, personX + 20);
        } else {
            // Too close to stop: it reaches them at a speed that runs a person down.
            EXPECT_TRUE(r.reachedLine);
            EXPECT_GE(r.speedAtLine, 25);
        }
    }
}

TEST_F(AIDriverTest, TwoCarsOnOneRouteKeepTheirDistance) {
    Loop();
    AIDriver& slow = Traffic({30, 0.05f, 60}, 90, 0, 20);
    AIDriver& fast = Traffic({14, 0.05f, 60}, 90, 0, 45);
    VehicleController& a = *slow.gameObject().GetComponent<VehicleController>();
    VehicleController& b = *fast.gameObject().GetComponent<VehicleController>();
    float closest = 1e9f, travelled = 0;
    Vector3 before = Position(b);
    for (int i = 0; i < 40 * 50; ++i) {
        engine.Frame(0.02);
        closest = std::min(closest, glm::length(Position(a) - Position(b)));
        travelled += glm::length(Position(b) - before);
        before = Position(b);
    }
    // Never closer than a car length and a gap; and the follower kept moving behind the leader.
    EXPECT_GT(closest, 5.5f);
    EXPECT_GT(travelled, 150);
}

}  // namespace
}  // namespace platform::vehicle_test
