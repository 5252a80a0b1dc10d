/*
 * Turns driving inputs into motor, brake and steering values on a four-wheel Bullet ray-cast car,
 * and reports speed and wheel pose back. Each fixed step makes sure the wheels sit on the current
 * Bullet body, measures the speed, merges the inputs and sets the wheel values, which Bullet
 * applies when it runs the vehicle as an action of the physics world. After that, LateUpdate
 * measures again and hands spin and steering to the CarRenderer. The wheels exist only between
 * Attach and Detach, so code using them either checks for null or runs after such a check.
 */
#include "platform/vehicle/vehicle_controller.h"

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_parts.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/car_renderer.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time_state.h"
#include "platform/vehicle/wheel_raycaster.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kWheels = 4;  // front-left, front-right, rear-left, rear-right
// From m/s to km/h: 10 m/s is 36 km/h.
constexpr float kKmh = 3.6f;
constexpr float kParkSpeed = 3;  // km/h

bool IsFront(int wheel) {
    return wheel < 2;
}

}  // namespace

// Bullet's ray-cast car, stepped only while its body is simulated and awake: a kinematic car (carried by a
// cut-scene) has no mass for the suspension to hold up, and a parked car asleep would gather the springs'
// push as velocity that nothing spends until it wakes.
class VehicleController::Wheels : public btRaycastVehicle {
  public:
    Wheels(btRigidBody& chassis, WheelRaycaster& raycaster, Rigidbody& body)
        : btRaycastVehicle(btVehicleTuning(), &chassis, &raycaster), body_(body) {
        // Makes x the right, y the up and z the forward axis, which the corners in Attach and the
        // forward column in MeasureSpeed have to match.
        setCoordinateSystem(0, 1, 2);
    }
    void updateAction(btCollisionWorld* world, btScalar dt) override {
        if (body_.simulated() && !body_.IsSleeping()) btRaycastVehicle::updateAction(world, dt);
    }
    btRigidBody* chassis() { return getRigidBody(); }

  private:
    Rigidbody& body_;
};

VehicleController::VehicleController() = default;

// Takes the action out of the physics world, which would otherwise go on stepping a destroyed
// vehicle.
VehicleController::~VehicleController() {
    Detach();
}

void VehicleController::Describe(Fields& f) {
    Behaviour::Describe(f);
    f("controllable", controllable);
    f("externalController", externalController);
    f("maxMotorForce", maxMotorForce);
    f("maxBrakeForce", maxBrakeForce);
    f("coastBrakeForce", coastBrakeForce);
    f("topSpeed", topSpeed);
    f("reverseSpeed", reverseSpeed);
    f("maxSteerAngle", maxSteerAngle);
    f("highSpeedSteer", highSpeedSteer);
    f("steerSpeed", steerSpeed);
    f("wheelRadius", wheelRadius);
    f("suspensionRestLength", suspensionRestLength);
    f("suspensionStiffness", suspensionStiffness);
    f("suspensionDamping", suspensionDamping);
    f("frictionSlip", frictionSlip);
    f("handbrakeFrictionSlip", handbrakeFrictionSlip);
    f("wheelBase", wheelBase);
    f("trackWidth", trackWidth);
    // Reported for scripts; the next step overwrites a written value.
    f("speed", speed_);
    f("groundSpeed", groundSpeed_);
}

// Appends one message per bad setting and returns true only if this call added none, whatever
// `errors` already held.
bool VehicleController::Validate(std::vector<std::string>& errors) const {
    const size_t before = errors.size();
    auto positive = [&](const char* name, float v) {
        // Written as a negated test so that NaN, which fails the comparison, is reported too;
        // isfinite adds infinity.
        if (!(v > 0) || !std::isfinite(v))
            errors.push_back(gameObject().Path() + ": VehicleController." + name + " must be above 0 (is " +
                             std::to_string(v) + ")");
    };
    auto notNegative = [&](const char* name, float v) {
        if (!(v >= 0) || !std::isfinite(v))
            errors.push_back(gameObject().Path() + ": VehicleController." + name + " must be 0 or more (is " +
                             std::to_string(v) + ")");
    };
    positive("topSpeed", topSpeed);
    positive("reverseSpeed", reverseSpeed);
    positive("wheelRadius", wheelRadius);
    positive("suspensionRestLength", suspensionRestLength);
    positive("suspensionStiffness", suspensionStiffness);
    positive("wheelBase", wheelBase);
    positive("trackWidth", trackWidth);
    notNegative("maxMotorForce", maxMotorForce);
    notNegative("maxBrakeForce", maxBrakeForce);
    notNegative("coastBrakeForce", coastBrakeForce);
    notNegative("maxSteerAngle", maxSteerAngle);
    notNegative("steerSpeed", steerSpeed);
    notNegative("suspensionDamping", suspensionDamping);
    notNegative("frictionSlip", frictionSlip);
    notNegative("handbrakeFrictionSlip", handbrakeFrictionSlip);
    notNegative("highSpeedSteer", highSpeedSteer);
    return errors.size() == before;
}

// The whole set replaces the last one and holds until the next call; FixedUpdate reads it only
// while `controllable` is set.
void VehicleController::SetInputs(float throttle, float brake, float steer, bool handbrake) {
    inputs_ = VehicleInputs{throttle, brake, steer, handbrake}.Clamped();
}

Rigidbody* VehicleController::body() const {
    return gameObject().GetComponent<Rigidbody>();
}

// Counts the contacts found by the latest wheel rays; a car without wheels has none.
int VehicleController::wheelsOnGround() const {
    if (!wheels_) return 0;
    int n = 0;
    for (int i = 0; i < wheels_->getNumWheels(); ++i)
        n += wheels_->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

void VehicleController::OnEnable() {
    world_ = &engine().Service<PhysicsWorld>();
    std::vector<std::string> errors;
    // Bad settings are logged but do not keep the car from being attached, so the code that uses
    // them clamps several, such as a top speed of 0, which Drive treats as 1 km/h.
    if (!Validate(errors)) {
        for (const std::string& e : errors) Log::Error("{}", e);
    }
    Attach();
}

void VehicleController::OnDisable() {
    Detach();
    speed_ = 0;
    groundSpeed_ = 0;
}

// On the body's current Bullet object; again whenever the world dropped the old one with its body.
void VehicleController::Attach() {
    if (!world_) return;
    Rigidbody* rigidbody = body();
    btRigidBody* chassis = rigidbody ? world_->BulletBody(*rigidbody) : nullptr;
    // The address alone does not prove it is the same body, since a new one may be allocated where
    // the old one stood; the world must still hold the action as well.
    if (wheels_ && chassis == wheels_->chassis() && world_->HasAction(*wheels_)) return;
    Detach();
    if (!chassis) return;
    // The vehicle keeps a reference to the raycaster, so the raycaster is made first and released
    // last.
    raycaster_ = std::make_unique<WheelRaycaster>(world_->bullet(), *chassis, world_->layers());
    wheels_ = std::make_unique<Wheels>(*chassis, *raycaster_, *rigidbody);
    btRaycastVehicle::btVehicleTuning tuning;
    const float halfTrack = trackWidth * 0.5f, halfBase = wheelBase * 0.5f;
    // Each spring carries a quarter of the car; mounted so that the origin rests on the ground.
    const float sag = 9.81f / (4 * std::max(suspensionStiffness, 0.01f));
    const float mount = suspensionRestLength - std::min(sag, suspensionRestLength) + wheelRadius;
    const btVector3 corners[kWheels] = {{-halfTrack, mount, halfBase},
                                        {halfTrack, mount, halfBase},
                                        {-halfTrack, mount, -halfBase},
                                        {halfTrack, mount, -halfBase}};
    for (int i = 0; i < kWheels; ++i) {
        wheels_->addWheel(corners[i], btVector3(0, -1, 0), btVector3(-1, 0, 0), suspensionRestLength,
                          wheelRadius, tuning, IsFront(i));
    }
    // `tuning` holds Bullet's defaults, so the car's own settings go in before the world can step
    // the action.
    ApplyTuning();
    world_->AddAction(*rigidbody, *wheels_);
}

void VehicleController::Detach() {
    // The world has to let go of the action before the vehicle is destroyed.
    if (wheels_ && world_) world_->RemoveAction(*wheels_);
    wheels_.reset();
    raycaster_.reset();
}

// Settings may change in play (a tuning screen, a damaged car); they are copied to the wheels each step.
void VehicleController::ApplyTuning() {
    const Rigidbody* rigidbody = body();
    const float weight = (rigidbody ? rigidbody->mass : 1) * 9.81f;
    for (int i = 0; i < wheels_->getNumWheels(); ++i) {
        btWheelInfo& w = wheels_->getWheelInfo(i);
        w.m_wheelsRadius = std::max(wheelRadius, 0.01f);
        w.m_suspensionRestLength1 = std::max(suspensionRestLength, 0.01f);
        // In centimetres, and equal to the rest length, so the spring can shorten to nothing or
        // stretch to twice its rest length.
        w.m_maxSuspensionTravelCm = w.m_suspensionRestLength1 * 100;
        w.m_suspensionStiffness = std::max(suspensionStiffness, 0.01f);
        w.m_wheelsDampingCompression = std::max(suspensionDamping, 0.0f);
        w.m_wheelsDampingRelaxation = std::max(suspensionDamping, 0.0f);
        w.m_maxSuspensionForce = weight * 4;  // a hard landing, not a cap on the everyday load
        // At 1 the tyres' side forces keep their full leverage on the body, so it leans in bends.
        w.m_rollInfluence = 1;
    }
}

void VehicleController::FixedUpdate() {
    // Tried again each step, so a body that appears late or is rebuilt gets its wheels without a
    // call from elsewhere.
    Attach();
    if (!wheels_) {
        speed_ = 0;
        groundSpeed_ = 0;
        return;
    }
    // Has to come before the inputs are read, because FromPad and FromKeys both take the current
    // speed.
    MeasureSpeed();
    VehicleInputs in;
    if (controllable) {
        in = inputs_;
        if (!externalController) {
            const Input& keys = engine().Service<Input>();
            if (keys.pad().connected()) {
                const VehicleInputs fromPad = VehicleInputs::FromPad(keys.pad(), speed_);
                // Throttle and brake are replaced as a pair: with a throttle of 1 from SetInputs
                // and only the pad's brake at 0.5, the result is throttle 0 and brake 0.5. An idle
                // pad leaves both as they were.
                if (fromPad.throttle != 0 || fromPad.brake != 0) {
                    in.throttle = fromPad.throttle;
                    in.brake = fromPad.brake;
                }
                if (fromPad.steer != 0) in.steer = fromPad.steer;
                in.handbrake = in.handbrake || fromPad.handbrake;
            }
            // Read last, so pressed keys win over the pad and SetInputs, while the handbrake is on
            // if any of the three asks for it.
            const VehicleInputs fromKeys = VehicleInputs::FromKeys(keys, speed_);
            if (fromKeys.throttle != 0 || fromKeys.brake != 0) {
                in.throttle = fromKeys.throttle;
                in.brake = fromKeys.brake;
            }
            if (fromKeys.steer != 0) in.steer = fromKeys.steer;
            in.handbrake = in.handbrake || fromKeys.handbrake;
        }
    }
    Drive(in, static_cast<float>(TimeState::kFixedStep));
}

void VehicleController::Drive(const VehicleInputs& in, float dt) {
    ApplyTuning();
    // A car parked long enough sleeps; the throttle wakes it (a knock from something else wakes it anyway).
    if (in.throttle != 0) {
        if (Rigidbody* rigidbody = body()) rigidbody->WakeUp();
    }
    const float top = std::max(topSpeed, 1.0f), back = std::max(reverseSpeed, 1.0f);
    // The motor pulls in full from a standstill and not at all at the speed limit of its direction.
    float force = 0;
    // Any brake cuts the motor. With a top speed of 100, full throttle gives half of maxMotorForce
    // at 50 km/h and none from 100 on; rolling against the chosen direction counts as standing
    // still, so the pull is full.
    if (in.brake <= 0) {
        if (in.throttle > 0)
            force = in.throttle * maxMotorForce * std::max(0.0f, 1 - std::max(speed_, 0.0f) / top);
        if (in.throttle < 0)
            force = in.throttle * maxMotorForce * std::max(0.0f, 1 - std::max(-speed_, 0.0f) / back);
    }
    float brake = in.brake * maxBrakeForce;
    // Off the throttle the car coasts down, and below a walk it holds as if parked.
    if (in.throttle == 0 && in.brake <= 0)
        brake = std::abs(speed_) < kParkSpeed ? std::max(maxBrakeForce, coastBrakeForce) : coastBrakeForce;

    // The lock shrinks evenly with speed down to the share highSpeedSteer at top speed: 30 degrees
    // with a share of 0.4 leaves 21 at half speed.
    const float lock =
        maxSteerAngle * (1 - (1 - highSpeedSteer) * std::clamp(std::abs(speed_) / top, 0.0f, 1.0f));
    const float target = in.steer * lock;
    const float step = steerSpeed * dt;
    // The angle carries over between steps and moves by at most `step`: at 90 degrees per second
    // and a step of 0.02 s, that is 1.8 degrees.
    steerAngle_ += std::clamp(target - steerAngle_, -step, step);

    for (int i = 0; i < kWheels; ++i) {
        btWheelInfo& w = wheels_->getWheelInfo(i);
        // The handbrake acts on the rear wheels only, swapping their grip for
        // handbrakeFrictionSlip so the tail can slide.
        const bool locked = in.handbrake && !IsFront(i);
        w.m_frictionSlip = locked ? handbrakeFrictionSlip : frictionSlip;
        // Under the handbrake the two front wheels carry the whole motor force, half each instead
        // of a quarter, so the total stays the same.
        const float wheelForce = locked ? 0 : force / (in.handbrake ? 2 : kWheels);
        float wheelBrake = locked ? maxBrakeForce / 2 : brake / kWheels;
        // Bullet brakes a wheel only while it has no motor force, and takes the brake as an impulse per step.
        if (wheelForce != 0) wheelBrake = 0;
        wheels_->applyEngineForce(wheelForce, i);
        wheels_->setBrake(wheelBrake * dt, i);
        wheels_->setSteeringValue(IsFront(i) ? glm::radians(steerAngle_) : 0, i);
    }
}

// speed_ is signed along the car's nose and negative in reverse, while groundSpeed_ is the level
// speed in any direction. A car sliding purely sideways at 10 m/s has speed_ 0 and groundSpeed_
// 36.
void VehicleController::MeasureSpeed() {
    btRigidBody& chassis = *wheels_->chassis();
    const btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
    const btVector3 v = chassis.getLinearVelocity();
    speed_ = v.dot(forward) * kKmh;
    groundSpeed_ = btVector3(v.x(), 0, v.z()).length() * kKmh;
}

// Without wheels the last spin and steering angle are still passed on, so the drawn wheels hold
// their pose.
void VehicleController::LateUpdate() {
    if (wheels_) {
        MeasureSpeed();
        float spin = 0;
        for (int i = 0; i < kWheels; ++i) spin += wheels_->getWheelInfo(i).m_rotation;
        // The mean turn of the four wheels, wrapped to less than one full turn with its sign kept,
        // because Bullet's rotation keeps adding up.
        wheelSpin_ = std::fmod(glm::degrees(spin / kWheels), 360.0f);
    }
    if (auto* car = gameObject().GetComponent<CarRenderer>()) {
        car->wheelSpin = wheelSpin_;
        car->steerAngle = steerAngle_;
    }
}

GRIDLOCK_REGISTER_COMPONENT(VehicleController)

}  // namespace platform
