// The AI driver on a flat ground: a loop driven in its lane, a stop for something standing in the lane and
// the drive on once it has gone, and two cars on one route keeping their distance.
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

    AIDriver& Traffic(const Vector3& at, float yaw, int start, float cruise = 40) {
        VehicleController& car = Car(at);
        car.transform().SetRotation(QuaternionFromEuler({0, yaw, 0}));
        GameObject& o = car.gameObject();
        // On the game's layers: the detector looks only for cars, characters, the player and props.
        o.SetLayer(Layers::NameToLayer("Car"));
        o.AddChild(std::make_unique<GameObject>("Navigator"));
        auto d = std::make_unique<GameObject>("Detector");
        d->SetLayer(Layers::NameToLayer("Detector"));
        d->transform().SetLocalPosition({0, 0, 2.1f});
        auto& box = d->AddComponent<BoxCollider>();
        box.SetTrigger(true);
        box.SetCenter({0, 0.9f, 4.5f});
        box.SetSize({1.6f, 1.4f, 9});
        d->AddComponent<ObstacleDetector>();
        o.AddChild(std::move(d));
        auto& driver = o.AddComponent<AIDriver>();
        driver.cruiseSpeed = cruise;
        driver.SetRoute(route, start);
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
