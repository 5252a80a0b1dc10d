#pragma once

#include "platform/scene/behaviour.h"
#include "platform/vehicle/vehicle_inputs.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class CarRenderer;
class PhysicsWorld;
class Rigidbody;
class WheelRaycaster;

// A car: four ray-cast wheels pushing the Rigidbody on the same object. The object's origin is on the ground
// under the car's centre (as CarRenderer draws it) and is also the body's centre of mass, which keeps the car
// upright through hard turns. All four wheels drive; the front two steer.
//
// Inputs come from SetInputs (an AI driver, on-screen controls) and, unless externalController is set, from
// the desktop keys, which take over while any driving key is held. Nothing is obeyed while controllable is
// off: the car then rolls to a stop on its own. Off the throttle the car slows by coastBrakeForce, so a
// parked car stays put.
//
// The motor's pull fades linearly to nothing at topSpeed (reverseSpeed backwards), which gives the arcade
// feel of a strong start and a firm ceiling. Steering lock shrinks with speed towards highSpeedSteer of
// maxSteerAngle at topSpeed, and the wheels turn at most steerSpeed degrees a second.
class VehicleController : public Behaviour {
  public:
    VehicleController();
    ~VehicleController() override;

    bool controllable = true;
    bool externalController = false;
    float maxMotorForce = 8000;    // newtons, all wheels together
    float maxBrakeForce = 16000;   // newtons, all wheels together
    float coastBrakeForce = 500;   // newtons, off the throttle
    float topSpeed = 150;          // km/h
    float reverseSpeed = 35;       // km/h
    float maxSteerAngle = 35;      // degrees
    float highSpeedSteer = 0.35f;  // share of maxSteerAngle left at topSpeed
    float steerSpeed = 160;        // degrees per second
    float wheelRadius = 0.34f;     // metres
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 30;      // spring force per kg of car per metre of compression
    float suspensionDamping = 4;         // per kg of car per m/s
    float frictionSlip = 2;              // tyre grip as a multiple of the wheel's load
    float handbrakeFrictionSlip = 0.9f;  // rear grip with the handbrake pulled, so the tail slides
    float wheelBase = 2.6f;              // metres, front to rear axle
    float trackWidth = 1.55f;            // metres, between left and right wheels

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

    void SetInputs(float throttle, float brake, float steer, bool handbrake);
    const VehicleInputs& inputs() const { return inputs_; }
    // Signed along the car's forward (+Z), km/h; 0 without a body in the world.
    float speed() const { return speed_; }
    // The body's speed over the ground in km/h whatever its direction (reversing, sliding sideways); what a
    // collision with the car is judged by. 0 without a body in the world.
    float groundSpeed() const { return groundSpeed_; }
    Rigidbody* body() const;
    // Wheels touching something at the last step.
    int wheelsOnGround() const;
    float wheelSpin() const { return wheelSpin_; }    // degrees, positive rolling forward
    float steerAngle() const { return steerAngle_; }  // degrees, positive right

    void FixedUpdate() override;
    void LateUpdate() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    class Wheels;
    void Attach();
    void Detach();
    void ApplyTuning();
    void Drive(const VehicleInputs& in, float dt);
    void MeasureSpeed();

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<Wheels> wheels_;
    VehicleInputs inputs_;
    float speed_ = 0;
    float groundSpeed_ = 0;
    float steerAngle_ = 0;
    float wheelSpin_ = 0;
};

}  // namespace platform
