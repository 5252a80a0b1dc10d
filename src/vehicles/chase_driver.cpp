#include "vehicles/chase_driver.h"

#include "core/player_car_source.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time_state.h"
#include "platform/vehicle/pursuit_steering.h"
#include "platform/vehicle/vehicle_controller.h"
#include "player/player_health.h"
#include "vehicles/hit_check.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using platform::Vector3;

Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}

}  // namespace

void ChaseDriver::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("runsPeopleDown", runsPeopleDown);
    f("startDelay", startDelay);
    f("cruiseSpeed", cruiseSpeed);
    f("turnSpeed", turnSpeed);
    f("leadTime", leadTime);
    f("maxLead", maxLead);
    f("stuckSpeed", stuckSpeed);
    f("stuckTime", stuckTime);
    f("reverseTime", reverseTime);
    f("detourTime", detourTime);
    f("reversing", reversing);
    f("heldUp", heldUp);
    f("aimPoint", aimPoint);
}

platform::GameObject* ChaseDriver::Quarry() {
    // A scene without a controller switch has no cars to drive: TryGet keeps such scenes quiet.
    const PlayerCarSource* seat = PlayerCarSource::source.TryGet();
    if (platform::GameObject* car = seat ? seat->PlayerCar() : nullptr) return car;
    // The player's object, also while it is inactive.
    PlayerHealth* player = PlayerHealth::instance.TryGet();
    return player ? &player->gameObject() : nullptr;
}

void ChaseDriver::Start() {
    waitLeft_ = startDelay;  // OnEnable came first, perhaps before the content's values were in
    car_ =
        platform::Ref<platform::VehicleController>(gameObject().GetComponent<platform::VehicleController>());
    if (platform::VehicleController* car = car_.get()) {
        car->controllable = true;
        car->externalController = true;
    }
    // A hunting car drives into the thick of its own gunmen round the player; with the traffic's hit
    // volume it would run them all down before they got a shot off.
    if (!runsPeopleDown) {
        if (HitCheck* hits = gameObject().GetComponentInChildren<HitCheck>()) hits->SetEnabled(false);
    }
}

void ChaseDriver::OnEnable() {
    waitLeft_ = startDelay;
}

void ChaseDriver::OnDisable() {
    // A car taken off the hunt keeps no pedal pressed.
    if (platform::VehicleController* car = car_.get()) car->SetInputs(0, 0, 0, false);
}

void ChaseDriver::FixedUpdate() {
    platform::VehicleController* car = car_.get();
    // Without the flag the player has the car: the driver keeps its hands off.
    if (!car || !car->externalController) return;
    const float dt = static_cast<float>(platform::TimeState::kFixedStep);
    platform::GameObject* quarry = Quarry();
    if (waitLeft_ > 0) waitLeft_ -= dt;
    if (!quarry || waitLeft_ > 0) {
        car->SetInputs(0, 1, 0, false);
        return;
    }
    aimPoint = LeadPoint(*quarry, dt);
    const float speed = car->speed();
    const Vector3 local = car->transform().InverseTransformPoint(
        Vector3(aimPoint.x, car->transform().position().y, aimPoint.z));

    float throttle = 0, brake = 0, steer = 0;
    if (reversing) {
        // Backing on full lock away from the target's side swings the nose round towards it.
        throttle = -1;
        steer = -turnSide_;
        reverseLeft_ -= dt;
        if (reverseLeft_ <= 0) {
            reversing = false;
            detourLeft_ = detourTime;
        }
    } else if (detourLeft_ > 0) {
        // Then on full lock the other way, so the nose goes on round past the end of what stopped it
        // instead of straight back into it.
        steer = turnSide_;
        if (speed < -1) {
            brake = 1;  // stop rolling back first: the turn-in is made going forwards
        } else {
            throttle = speed < turnSpeed ? 0.6f : 0;
            detourLeft_ -= dt;
        }
    } else {
        const float facing = std::max(0.0f, local.z / std::max(glm::length(Flat(local)), 1e-3f));  // cos
        const float wanted = turnSpeed + (cruiseSpeed - turnSpeed) * facing * facing;
        if (speed < wanted) {
            throttle = std::clamp((wanted - speed) / 10, 0.2f, 1.0f);
        } else if (speed > wanted + 4) {
            brake = std::clamp((speed - wanted) / 20, 0.1f, 1.0f);
        }
        steer = platform::PursuitSteering(*car, aimPoint);
    }
    // On the throttle and going nowhere: a wall, a car or a post is in the way.
    if (throttle > 0 && std::abs(speed) < stuckSpeed) {
        heldUp += dt;
        if (heldUp >= stuckTime) {
            heldUp = 0;
            reversing = true;
            reverseLeft_ = reverseTime;
            detourLeft_ = 0;
            // Round by the target's side; with it dead ahead, round to the right.
            turnSide_ = local.x < 0 ? -1.0f : 1.0f;
        }
    } else {
        heldUp = 0;
    }
    car->SetInputs(throttle, brake, steer, false);
}

// Where the quarry will be leadTime on, from its speed over the last steps; a new quarry (the player got
// into a car) starts from a standstill.
Vector3 ChaseDriver::LeadPoint(platform::GameObject& quarry, float dt) {
    const Vector3 at = Flat(quarry.transform().position());
    if (lastQuarry_.get() != &quarry) {
        lastQuarry_ = platform::Ref<platform::GameObject>(&quarry);
        quarryVelocity_ = Vector3(0);
    } else {
        // Smoothed over a few steps, so one jolt does not throw the aim about.
        quarryVelocity_ += ((at - lastQuarryPosition_) / dt - quarryVelocity_) * 0.2f;
    }
    lastQuarryPosition_ = at;
    Vector3 lead = quarryVelocity_ * leadTime;
    const float length = glm::length(lead);
    if (length > maxLead) lead *= maxLead / length;
    return at + lead;
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::ChaseDriver)
