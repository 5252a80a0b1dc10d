#include "vehicle_fixture.h"

#include "platform/log/log_capture.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace platform::vehicle_test {
namespace {

class Driving : public VehicleFixture {};

TEST_F(Driving, SettlesOnItsWheelsAndStaysPutWithoutInput) {
    // Wheels stand on the ground through a trigger volume lying on it (and the car's own entry volume).
    auto pad = std::make_unique<GameObject>("Pad");
    pad->transform().SetLocalPosition({3, 0.25f, -2});
    auto& padVolume = pad->AddComponent<BoxCollider>();
    padVolume.SetTrigger(true);
    padVolume.SetSize({6, 0.5f, 8});
    engine.AddRoot(std::move(pad));
    auto& car = Car({3, 0.3f, -2});
    Seconds(3);
    EXPECT_EQ(car.wheelsOnGround(), 4);
    const Vector3 p = Position(car);
    // Resting on the springs with the origin (the ground point under the car) on the ground.
    EXPECT_NEAR(p.y, 0, 0.02f);
    EXPECT_NEAR(p.x, 3, 0.01f);
    EXPECT_NEAR(p.z, -2, 0.01f);
    EXPECT_GT((car.transform().rotation() * Vector3(0, 1, 0)).y, 0.999f);
    Seconds(2);
    EXPECT_NEAR(glm::length(Position(car) - p), 0, 0.005f);
    EXPECT_NEAR(car.speed(), 0, 0.1f);
}

// A parked car falls asleep like any resting body, and must come back to life when it is driven or hit.
TEST_F(Driving, AParkedCarSleepsAndWakesOnTheThrottleOrWhenSomethingHitsIt) {
    auto& driven = Car({0, 0.05f, 0}, "Driven");
    auto& hit = Car({10, 0.05f, 0}, "Hit");
    Seconds(5);
    ASSERT_TRUE(driven.body()->IsSleeping());
    ASSERT_TRUE(hit.body()->IsSleeping());
    const Vector3 parked = Position(driven);
    Seconds(2);
    EXPECT_EQ(Position(driven), parked);  // no push from the springs piled up while asleep
    driven.SetInputs(1, 0, 0, false);
    Seconds(2);
    EXPECT_FALSE(driven.body()->IsSleeping());
    EXPECT_GT(driven.speed(), 20);

    auto crate = std::make_unique<GameObject>("Crate");
    crate->transform().SetLocalPosition({10, 1, -6});
    auto& body = crate->AddComponent<Rigidbody>();
    body.mass = 400;
    crate->AddComponent<BoxCollider>().SetSize({1, 1, 1});
    engine.AddRoot(std::move(crate));
    body.SetVelocity({0, 0, 15});
    Seconds(1);
    EXPECT_GT(glm::length(Position(hit) - Vector3(10, 0, 0)), 0.05f);
}

TEST_F(Driving, ThrottleAcceleratesLikeAnArcadeCarUpToItsTopSpeed) {
    auto& car = Car();
    Seconds(1);
    car.SetInputs(1, 0, 0, false);
    const float toHundred = SecondsTo(car, 100, 20);
    EXPECT_GT(toHundred, 5);
    EXPECT_LT(toHundred, 9);
    EXPECT_GT(Position(car).z, 50);
    EXPECT_NEAR(Position(car).x, 0, 0.5f);
    Seconds(25);
    EXPECT_GT(car.speed(), 140);
    EXPECT_LE(car.speed(), car.topSpeed + 0.5f);
    // The speed is the forward velocity in km/h.
    EXPECT_NEAR(car.speed(), glm::dot(car.body()->velocity(), Forward(car)) * 3.6f, 0.5f);
}

TEST_F(Driving, BrakeStopsItAndNegativeThrottleReverses) {
    auto& car = Car();
    Seconds(1);
    car.SetInputs(1, 0, 0, false);
    SecondsTo(car, 80, 20);
    car.SetInputs(0, 1, 0, false);
    const float z = Position(car).z;
    Seconds(4);
    EXPECT_NEAR(car.speed(), 0, 0.2f);
    // 80 km/h stops within about 25 m under full brake.
    EXPECT_LT(Position(car).z - z, 30);

    car.SetInputs(-1, 0, 0, false);
    Seconds(3);
    EXPECT_LT(car.speed(), -15);
    EXPECT_GE(car.speed(), -car.reverseSpeed - 0.5f);
    EXPECT_LT(Position(car).z, z + 25);
}

TEST_F(Driving, PositiveSteerTurnsRightInBothDirectionsOfTravel) {
    struct Case {
        float throttle, steer;
        float headingSign;  // of the yaw change (positive is to the right)
    };
    const Case cases[] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
    for (const Case& c : cases) {
        auto& car = Car({0, 0.05f, 0}, "Turner");
        Seconds(1);
        car.SetInputs(c.throttle, 0, c.steer, false);
        Seconds(2);
        const Vector3 f = Forward(car);
        const float yaw = glm::degrees(std::atan2(f.x, f.z));
        EXPECT_GT(yaw * c.headingSign, 20) << c.throttle << " " << c.steer;
        EXPECT_GT(car.steerAngle() * c.steer, 10) << c.throttle << " " << c.steer;
        // Forward and turning right ends right of the start line.
        if (c.throttle > 0) {
            EXPECT_GT(Position(car).x * c.steer, 1);
        }
        engine.Destroy(car.gameObject());
        engine.Frame(0);
    }
}

TEST_F(Driving, TurnsInAReasonableCircleAndStaysUprightAtSpeed) {
    auto& car = Car();
    Seconds(1);
    car.SetInputs(1, 0, 0, false);
    SecondsTo(car, 40, 10);
    // Hold 40 km/h on full lock and measure the circle from the yaw rate.
    float yawRate = 0;
    for (int i = 0; i < 200; ++i) {
        car.SetInputs(car.speed() < 40 ? 0.6f : 0, 0, 1, false);
        engine.Frame(0.02);
        yawRate = car.body()->angularVelocity().y;
    }
    const float radius = glm::length(car.body()->velocity()) / std::abs(yawRate);
    EXPECT_GT(radius, 4);
    EXPECT_LT(radius, 20);
    EXPECT_GT((car.transform().rotation() * Vector3(0, 1, 0)).y, 0.95f);

    // A lane change at top speed does not spin or roll the car.
    car.SetInputs(1, 0, 0, false);
    SecondsTo(car, 140, 30);
    for (float steer : {1.0f, -1.0f, 0.0f}) {
        car.SetInputs(1, 0, steer, false);
        Seconds(0.5f);
    }
    Seconds(2);
    EXPECT_GT((car.transform().rotation() * Vector3(0, 1, 0)).y, 0.99f);
    EXPECT_GT(car.speed(), 100);
    EXPECT_EQ(car.wheelsOnGround(), 4);
}

TEST_F(Driving, HandbrakeLocksTheRearAndSlowsTheCar) {
    auto& car = Car();
    Seconds(1);
    car.SetInputs(1, 0, 0, false);
    SecondsTo(car, 60, 10);
    car.SetInputs(0, 0, 0, true);
    Seconds(4);
    EXPECT_LT(car.speed(), 5);
    EXPECT_GE(car.speed(), -0.5f);
}

// Who the car obeys: the keys, SetInputs, both or neither.
TEST_F(Driving, KeysAndSetInputsObeyTheControllableAndExternalFlags) {
    struct Case {
        bool controllable, external;
        bool useKeys;
        bool moves;
    };
    const Case cases[] = {
        {true, false, true, true},   {true, false, false, true},  {true, true, true, false},
        {true, true, false, true},   {false, false, true, false}, {false, false, false, false},
        {false, true, false, false},
    };
    for (const Case& c : cases) {
        auto& car = Car({0, 0.05f, 0}, "Driven");
        car.controllable = c.controllable;
        car.externalController = c.external;
        Seconds(1);
        if (c.useKeys)
            Hold(Key::W, true);
        else
            car.SetInputs(1, 0, 0, false);
        Seconds(2);
        Hold(Key::W, false);
        const std::string label =
            std::to_string(c.controllable) + std::to_string(c.external) + std::to_string(c.useKeys);
        if (c.moves)
            EXPECT_GT(car.speed(), 20) << label;
        else
            EXPECT_NEAR(car.speed(), 0, 0.5f) << label;
        engine.Destroy(car.gameObject());
        engine.Frame(0);
    }
}

TEST_F(Driving, TheKeysDriveBrakeReverseSteerAndPullTheHandbrake) {
    auto& car = Car();
    Seconds(1);
    Hold(Key::UpArrow, true);
    Hold(Key::D, true);
    Seconds(1.5f);
    EXPECT_GT(car.speed(), 20);
    EXPECT_GT(car.steerAngle(), 10);
    EXPECT_EQ(car.inputs().throttle, 0);  // the keys override the given inputs without replacing them
    Hold(Key::UpArrow, false);
    Hold(Key::D, false);
    Hold(Key::S, true);  // brakes while rolling forward, then reverses
    Seconds(1);
    EXPECT_LT(car.speed(), 20);
    Seconds(4);
    EXPECT_LT(car.speed(), -10);
    Hold(Key::S, false);
    Hold(Key::Space, true);
    Seconds(2);
    EXPECT_NEAR(car.speed(), 0, 0.5f);
    Hold(Key::Space, false);
    EXPECT_NEAR(car.steerAngle(), 0, 0.01f);
}

// The triggers are pedals pressed as far as the finger goes; the brake reverses once the car has stopped.
TEST(VehiclePadInputs, TriggersArePedalsAndTheLeftStickSteers) {
    struct Case {
        float rt, lt, stickX, speedKmh;
        VehicleInputs expected;
    };
    for (const Case c : {
             Case{1, 0, 0, 0, {1, 0, 0, false}},
             Case{0.6f, 0, 0.6f, 30, {0.6f, 0, 0.5f, false}},  // the stick loses its dead zone
             Case{0, 0.8f, 0, 30, {0, 0.8f, 0, false}},        // rolling forward: the left trigger brakes
             Case{0, 0.8f, -1, 1, {-0.8f, 0, -1, false}},      // stopped: it reverses
             Case{1, 0, 0, -10, {0, 1, 0, false}},             // rolling back: the right trigger brakes
             Case{0.5f, 0.5f, 0, 10, {0, 0, 0, false}},        // both at once cancel out
         }) {
        Engine engine;
        ScriptedInputBackend& script = *engine.Service<Input>().scripted();
        script.ConnectPad(true);
        script.MovePadAxis(PadAxis::RightTrigger, c.rt);
        script.MovePadAxis(PadAxis::LeftTrigger, c.lt);
        script.MovePadAxis(PadAxis::LeftX, c.stickX);
        engine.Frame(0.02);
        const VehicleInputs in = VehicleInputs::FromPad(engine.Service<Input>().pad(), c.speedKmh);
        EXPECT_FLOAT_EQ(in.throttle, c.expected.throttle) << c.rt << " " << c.lt << " at " << c.speedKmh;
        EXPECT_FLOAT_EQ(in.brake, c.expected.brake) << c.rt << " " << c.lt << " at " << c.speedKmh;
        EXPECT_FLOAT_EQ(in.steer, c.expected.steer) << c.stickX;
        EXPECT_FALSE(in.handbrake);
    }
}

TEST_F(Driving, APadDrivesTheCarAndItsBButtonPullsTheHandbrake) {
    auto& car = Car();
    Seconds(1);
    ScriptedInputBackend& script = *engine.Service<Input>().scripted();
    script.ConnectPad(true);
    script.MovePadAxis(PadAxis::RightTrigger, 1);
    script.MovePadAxis(PadAxis::LeftX, 1);
    Seconds(1.5f);
    EXPECT_GT(car.speed(), 20);
    EXPECT_GT(car.steerAngle(), 10);
    script.MovePadAxis(PadAxis::RightTrigger, 0);
    script.MovePadAxis(PadAxis::LeftX, 0);
    script.HoldPadButton(PadButton::B, true);
    Seconds(2.5f);
    EXPECT_NEAR(car.speed(), 0, 0.5f);
    // Pulled out while the accelerator is down: the car does not drive on by itself.
    script.HoldPadButton(PadButton::B, false);
    script.MovePadAxis(PadAxis::RightTrigger, 1);
    Seconds(0.5f);
    script.ConnectPad(false);
    Seconds(0.1f);
    const float atPull = car.speed();
    EXPECT_GT(atPull, 3);
    Seconds(1);
    EXPECT_LT(car.speed(), atPull) << "coasting, not driving";
}

TEST_F(Driving, WritesWheelSpinAndSteerAngleToTheCarRenderer) {
    auto& car = Car();
    auto& looks = *car.gameObject().GetComponent<CarRenderer>();
    Seconds(1);
    car.SetInputs(0.3f, 0, -0.5f, false);
    float spun = 0, last = looks.wheelSpin;
    for (int i = 0; i < 50; ++i) {
        engine.Frame(0.02);
        float d = looks.wheelSpin - last;
        if (d < -180) d += 360;
        spun += d;
        last = looks.wheelSpin;
    }
    EXPECT_GT(spun, 90);  // rolling forward
    EXPECT_LT(looks.steerAngle, -5);
    EXPECT_EQ(looks.steerAngle, car.steerAngle());
}

// Taking the car, its body or its object away in the middle of a drive leaves the world clean.
TEST_F(Driving, RemovedOrDeactivatedMidDriveLeavesThePhysicsWorldClean) {
    enum class Cut { DestroyCar, Deactivate, DisableBody, DestroyBody, DisableController, Kinematic };
    for (Cut cut : {Cut::DestroyCar, Cut::Deactivate, Cut::DisableBody, Cut::DestroyBody,
                    Cut::DisableController, Cut::Kinematic}) {
        auto& car = Car({0, 0.05f, 0}, "Cut");
        Seconds(0.5f);
        car.SetInputs(1, 0, 0.3f, false);
        Seconds(1);
        GameObject& o = car.gameObject();
        Rigidbody& body = *car.body();
        switch (cut) {
            case Cut::DestroyCar:
                engine.Destroy(o);
                break;
            case Cut::Deactivate:
                o.SetActive(false);
                break;
            case Cut::DisableBody:
                body.SetEnabled(false);
                break;
            case Cut::DestroyBody:
                engine.Destroy(body);
                break;
            case Cut::DisableController:
                car.SetEnabled(false);
                break;
            case Cut::Kinematic:
                body.isKinematic = true;
                break;
        }
        Seconds(0.5f);
        if (cut == Cut::Deactivate) {
            o.SetActive(true);
            Seconds(1);
            EXPECT_EQ(car.wheelsOnGround(), 4);
        }
        if (cut == Cut::DisableBody) {
            body.SetEnabled(true);
            Seconds(1);
            EXPECT_EQ(car.wheelsOnGround(), 4);
            EXPECT_GT(car.speed(), 5);
        }
        if (cut == Cut::Kinematic) {
            const Vector3 p = Position(car);
            Seconds(0.5f);
            EXPECT_EQ(Position(car), p);
        }
        if (cut != Cut::DestroyCar) {
            engine.Destroy(o);
        }
        // A wheel action left behind would step a freed body here (the sanitizer build catches it).
        Seconds(0.1f);
        EXPECT_EQ(engine.Service<PhysicsWorld>().bullet().getNumCollisionObjects(), 1);  // the ground
    }
}

// Taking over a car freezes its body and frees it at once; a carried car is kinematic for a while. The
// wheels keep the same body through both and drive on.
TEST_F(Driving, FreezingOrCarryingTheBodyKeepsTheWheels) {
    auto& car = Car();
    Rigidbody& body = *car.body();
    Seconds(1);
    car.SetInputs(1, 0, 0, false);
    Seconds(1);
    body.constraints = RigidbodyConstraints::FreezeAll;
    body.constraints = RigidbodyConstraints::None;
    Seconds(1);
    EXPECT_GT(car.speed(), 30);
    body.isKinematic = true;
    Seconds(0.5f);
    body.isKinematic = false;
    car.SetInputs(0, 1, 0, false);
    Seconds(3);
    EXPECT_EQ(car.wheelsOnGround(), 4);
    EXPECT_NEAR(Position(car).y, 0, 0.02f);
    car.SetInputs(1, 0, 0, false);
    Seconds(1);
    EXPECT_GT(car.speed(), 15);
}

TEST_F(Driving, BadTuningIsReportedWithTheObjectAndField) {
    LogCapture& logs = LogCapture::Get();
    logs.Clear();
    auto o = std::make_unique<GameObject>("Broken");
    o->AddComponent<Rigidbody>().mass = 1200;
    o->AddComponent<BoxCollider>();
    auto& car = o->AddComponent<VehicleController>();
    car.wheelRadius = 0;
    car.topSpeed = std::nanf("");
    engine.AddRoot(std::move(o));
    Seconds(0.5f);
    car.SetInputs(1, 0, 0, false);
    Seconds(0.5f);
    EXPECT_TRUE(logs.Contains("Broken: VehicleController.wheelRadius must be above 0"));
    EXPECT_TRUE(logs.Contains("VehicleController.topSpeed must be above 0"));
    EXPECT_TRUE(std::isfinite(car.speed()));
}

}  // namespace
}  // namespace platform::vehicle_test
