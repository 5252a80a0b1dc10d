// A car at city speeds over a kerb and through a handbrake turn: it stays on its wheels and on the ground.
#include "platform/math/rotation.h"
#include "vehicle_fixture.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace platform::vehicle_test {
namespace {

class VehicleStabilityTest : public VehicleFixture {
  protected:
    // Up to `kmh` straight ahead along +Z.
    void SpeedUp(VehicleController& car, float kmh) {
        for (int i = 0; i < 1000 && car.speed() < kmh; ++i) {
            car.SetInputs(1, 0, 0, false);
            engine.Frame(0.02);
        }
    }
    float Up(VehicleController& car) { return (car.transform().rotation() * Vector3(0, 1, 0)).y; }
};

TEST_F(VehicleStabilityTest, AKerbAtSixtyDoesNotFlipTheCar) {
    // Square on and at a slant, both 15 cm high.
    for (float angle : {0.0f, 35.0f}) {
        VehicleController& car = Car({0, 0.05f, 0}, "Car " + std::to_string(angle));
        SpeedUp(car, 60);
        // 15 m ahead of the car at speed.
        const float kerbZ = Position(car).z + 15;
        auto kerb = std::make_unique<GameObject>("Kerb");
        kerb->transform().SetLocalPosition({0, 0.075f, kerbZ});
        kerb->transform().SetLocalRotation(QuaternionFromEuler({0, angle, 0}));
        kerb->AddComponent<BoxCollider>().SetSize({40, 0.15f, 0.3f});
        GameObject& k = engine.AddRoot(std::move(kerb));
        float lowestUp = 1, highest = 0;
        for (int i = 0; i < 150; ++i) {
            car.SetInputs(0.3f, 0, 0, false);
            engine.Frame(0.02);
            lowestUp = std::min(lowestUp, Up(car));
            highest = std::max(highest, Position(car).y);
        }
        SCOPED_TRACE(angle);
        EXPECT_GT(Position(car).z, kerbZ + 10);  // over it
        EXPECT_GT(lowestUp, 0.8f);
        EXPECT_LT(highest, 0.6f);
        EXPECT_EQ(car.wheelsOnGround(), 4);
        engine.Destroy(car.gameObject());
        engine.Destroy(k);
        engine.Frame(0.02);
    }
}

TEST_F(VehicleStabilityTest, AHandbrakeTurnAtSixtySpinsTheCarWithoutLaunchingIt) {
    VehicleController& car = Car();
    SpeedUp(car, 60);
    const Vector3 before = Forward(car);
    float lowestUp = 1, highest = 0;
    for (int i = 0; i < 150; ++i) {
        car.SetInputs(0, 0, 1, true);
        engine.Frame(0.02);
        lowestUp = std::min(lowestUp, Up(car));
        highest = std::max(highest, Position(car).y);
    }
    EXPECT_GT(lowestUp, 0.85f);
    EXPECT_LT(highest, 0.5f);
    // The tail came round: it faces well away from where it was heading.
    EXPECT_LT(glm::dot(Forward(car), before), 0.5f);
}

}  // namespace
}  // namespace platform::vehicle_test
