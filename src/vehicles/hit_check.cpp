#include "vehicles/hit_check.h"

#include "characters/health_manager.h"
#include "core/event_manager.h"
#include "core/pad_rumble.h"
#include "core/player_car_source.h"
#include "core/sound_manager.h"
#include "core/sound_names.h"
#include "core/tag_names.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/car_spawner.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace game {

void HitCheck::Start() {
    car = platform::Ref<platform::VehicleController>(
        gameObject().GetComponentInParent<platform::VehicleController>());
}

void HitCheck::OnTriggerEnter(platform::Collider& other) {
    platform::VehicleController* c = car.get();
    const float speed = c ? c->groundSpeed() : 0;
    const bool isCharacter = other.gameObject().CompareTag(tag_names::kNPC);
    if (speed < kRunDownSpeed) {
        if (isCharacter && speed >= kStepAsideSpeed) {
            HealthManager* health = other.gameObject().GetComponentInParent<HealthManager>();
            if (health && health->health > 0) StepAside(*health);
        }
        return;
    }
    if (isCharacter) {
        HealthManager* health = other.gameObject().GetComponentInParent<HealthManager>();
        if (health && health->health > 0) RunDown(other, *health);
    }
    if (other.gameObject().CompareTag(CarSpawner::kCullerTag)) inCullingDistance = false;
}

void HitCheck::OnTriggerExit(platform::Collider& other) {
    if (!other.gameObject().CompareTag(CarSpawner::kCullerTag)) return;
    inCullingDistance = true;
    if (CarSpawner* spawner = gameObject().GetComponentInParent<CarSpawner>()) spawner->DisableCar();
}

void HitCheck::RunDown(platform::Collider& other, HealthManager& health) {
    health.TakeDamage(health.health + 1);
    // The shape is a ragdoll bone by now, free to fly.
    if (platform::Rigidbody* body = other.gameObject().GetComponent<platform::Rigidbody>())
        body->AddForce(Way() * kThrow, platform::ForceMode::Impulse);
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->PlayGameplaySound(sound_names::kCarHit);
    if (EventManager* bus = EventManager::instance.Get()) bus->OnTriggerSlowmo.Raise();
    // Felt in the hands only when it is the player who drives.
    const PlayerCarSource* seat = PlayerCarSource::source.TryGet();
    PadRumble* rumble = PadRumble::instance.TryGet();
    const platform::VehicleController* c = car.get();
    if (rumble && c && seat && seat->PlayerCar() == &c->gameObject()) rumble->Play(RumbleEffect::RunDown);
}

// The direction the car travels over the ground: its forward axis when it drives forward, its tail when it
// reverses, the slide when it slides. A body is thrown the way the car was going, never into the car.
platform::Vector3 HitCheck::Way() const {
    const platform::VehicleController* c = car.get();
    const platform::Rigidbody* body = c ? c->body() : nullptr;
    if (body) {
        platform::Vector3 v = body->velocity();
        v.y = 0;
        if (glm::length(v) > 0.5f) return glm::normalize(v);
    }
    return transform().forward();
}

// Moves the character sideways, off the line the car is driving, to the side it already leans to.
void HitCheck::StepAside(HealthManager& health) {
    platform::VehicleController* c = car.get();
    if (!c) return;
    const platform::Vector3 way = Way();
    const platform::Vector3 side = glm::normalize(glm::cross(platform::Vector3(0, 1, 0), way));
    float halfWidth = 1;
    if (auto* box = c->gameObject().GetComponent<platform::BoxCollider>()) halfWidth = box->size().x * 0.5f;
    platform::Transform& who = health.transform();
    const platform::Vector3 offset = who.position() - c->transform().position();
    if (glm::dot(offset, way) < 0) return;  // behind the car: it is driving away
    const float lateral = glm::dot(offset, side);
    const float clear = halfWidth + kStepAsideMargin;
    if (std::abs(lateral) >= clear) return;
    const platform::Vector3 to = who.position() + side * ((lateral < 0 ? -clear : clear) - lateral);
    // A walking character's agent takes the move and keeps its destination.
    who.SetPosition(to);
}

void HitCheck::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("car", car);
    f("inCullingDistance", inCullingDistance);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::HitCheck)
