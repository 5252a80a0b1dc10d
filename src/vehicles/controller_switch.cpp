#include "vehicles/controller_switch.h"

#include "characters/object_culler.h"
#include "core/child_names.h"
#include "core/event_manager.h"
#include "core/tag_names.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/chase_camera.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/minimap.h"
#include "platform/vehicle/vehicle_controller.h"
#include "player/player_health.h"
#include "vehicles/abandoned_car.h"
#include "vehicles/car_spawner.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

void SetActive(platform::Ref<platform::GameObject>& o, bool active) {
    if (platform::GameObject* object = o.get()) object->SetActive(active);
}

platform::GameObject* Child(platform::GameObject& car, const char* name) {
    platform::Transform* t = car.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

void ControllerSwitch::Awake() {
    PlayerCarSource::Awake();
    instance.Overwrite(this);
}

platform::GameObject* ControllerSwitch::PlayerCar() const {
    const platform::VehicleController* car = currentCar.get();
    return inCar && car ? &car->gameObject() : nullptr;
}

void ControllerSwitch::Start() {
    FindPlayer();
    SwitchToTPS();
    // The mini-map starts on the player unless the scene pointed it elsewhere.
    if (auto* minimap = engine().FindObjectOfType<platform::Minimap>(true); minimap && !minimap->target) {
        if (platform::GameObject* p = player.get()) minimap->SetTarget(p);
    }
    // Every car of the scene stands still until the player gets in.
    for (platform::VehicleController* car : engine().FindObjectsOfType<platform::VehicleController>())
        car->controllable = false;
    SubscribeToEvents();
}

void ControllerSwitch::FindPlayer() {
    // The player's object is inactive while driving: the health behaviour's slot still names it.
    if (PlayerHealth* health = PlayerHealth::instance.TryGet()) {
        player = &health->gameObject();
        return;
    }
    if (PlayerHealth* health = engine().FindObjectOfType<PlayerHealth>()) player = &health->gameObject();
}

void ControllerSwitch::SubscribeToEvents() {
    EventManager* bus = EventManager::instance.Get();
    if (!bus) return;
    bus->OnEnterCar.Add(this, &ControllerSwitch::EnterCar);
    bus->OnExitCar.Add(this, &ControllerSwitch::ExitCar);
}

void ControllerSwitch::SwitchToTPS() {
    if (!player) FindPlayer();
    if (platform::ChaseCamera* cam = vehicleCamera.get()) cam->gameObject().SetActive(false);
    SetActive(player, true);
    SetActive(playerCamera, true);
    SetActive(vehicleCanvas, false);
    SetActive(tpsCanvas, true);
    SetActive(enterCarBtn, false);
    SetActive(exitCarBtn, false);
    inCar = false;
}

void ControllerSwitch::SwitchToCar(platform::VehicleController& car) {
    if (!player) FindPlayer();
    if (platform::ChaseCamera* cam = vehicleCamera.get()) {
        cam->gameObject().SetActive(true);
        cam->SetTarget(&car.transform());
    }
    // The driving controls steer the car the camera follows.
    if (platform::GameObject* canvas = vehicleCanvas.get()) {
        if (auto* controls = canvas->GetComponentInChildren<platform::DrivingControls>(true))
            controls->car = platform::Ref<platform::VehicleController>(&car);
    }
    car.controllable = true;
    SetActive(player, false);
    SetActive(playerCamera, false);
    SetActive(vehicleCanvas, true);
    SetActive(tpsCanvas, false);
    SetActive(enterCarBtn, false);
    SetActive(exitCarBtn, true);
    inCar = true;
}

void ControllerSwitch::EnterCar() {
    platform::VehicleController* car = currentCar.get();
    if (!car) return;
    SwitchToCar(*car);
    car->externalController = false;
    // Frozen and freed at once: whatever held the body before (a parked car) lets go of it.
    if (platform::Rigidbody* body = car->body()) {
        body->constraints = platform::RigidbodyConstraints::FreezeAll;
        body->constraints = platform::RigidbodyConstraints::None;
    }
    platform::GameObject& object = car->gameObject();
    if (platform::GameObject* entry = Child(object, child_names::kEntryCheck))
        entry->SetTag(tag_names::kPlayer);
    if (auto* driver = object.GetComponent<platform::AIDriver>()) engine().Destroy(*driver);
    // A traffic car leaves traffic for good: its spawn point forgets it and it no longer moves with the
    // point.
    if (auto* watch = object.GetComponent<AbandonedCar>()) {
        watch->SetEnabled(false);
        if (CarSpawner* spawner = object.GetComponentInParent<CarSpawner>()) spawner->car.reset();
        object.SetParent(nullptr, true);
    }
    Follow(object);
    if (platform::GameObject* collisions = Child(object, child_names::kCarCollisions))
        collisions->SetActive(true);
    // A traffic car's route finder and obstacle detector are not needed under the player's hands.
    for (const char* name : {child_names::kNavigator, child_names::kDetector}) {
        if (platform::GameObject* part = Child(object, name)) engine().Destroy(*part);
    }
}

void ControllerSwitch::ExitCar() {
    platform::VehicleController* car = currentCar.get();
    if (!car) return;
    platform::GameObject& object = car->gameObject();
    if (platform::GameObject* entry = Child(object, child_names::kEntryCheck))
        entry->SetTag(tag_names::kUntagged);
    if (auto* watch = object.GetComponent<AbandonedCar>()) watch->SetEnabled(true);
    car->controllable = false;
    if (!player) FindPlayer();
    if (platform::GameObject* p = player.get()) {
        p->transform().SetPositionAndRotation(DropPoint(object), object.transform().rotation());
    }
    SetActive(exitCarBtn, false);
    SwitchToTPS();
    if (platform::GameObject* p = player.get()) Follow(*p);
    if (platform::GameObject* collisions = Child(object, child_names::kCarCollisions))
        collisions->SetActive(false);
}

// Where the player is put down on leaving: `dropPosition` in the car's own frame (the content puts it beside
// the driver's door), on free ground. Where a wall, a building or another car takes that spot, the same spot
// on the other side is tried, then behind the car, then in front of it; with all four taken the driver's
// side is used all the same (the player's capsule slides out of what it stands in). A spot that would fall
// inside the car's own body (too small an offset) is moved out past its side or its tail first.
platform::Vector3 ControllerSwitch::DropPoint(const platform::GameObject& car) const {
    const platform::Transform& frame = car.transform();
    platform::Vector3 half(0.9f, 0, 2.2f);
    if (const auto* body = car.GetComponent<platform::BoxCollider>()) half = body->size() * 0.5f;
    const platform::Vector3 side = dropPosition;
    const float beside = std::max(std::abs(side.x), half.x + kDropGirth + kDropRoom);
    const float sideX = side.x > 0 ? beside : -beside;
    const float endZ = half.z + kDropGirth + kDropRoom;
    const platform::Vector3 spots[] = {
        {sideX, side.y, side.z}, {-sideX, side.y, side.z}, {0, side.y, -endZ}, {0, side.y, endZ}};
    for (const platform::Vector3& local : spots) {
        const platform::Vector3 at = OnGround(frame.TransformPoint(local), car);
        if (DropSpotFree(at, car)) return at;
    }
    return OnGround(frame.TransformPoint(spots[0]), car);
}

// The ground under `at` (a kerb, a pavement), or `at` itself where there is none within reach.
platform::Vector3 ControllerSwitch::OnGround(platform::Vector3 at, const platform::GameObject& car) const {
    const float top = car.transform().position().y + kDropGroundReach;
    platform::RaycastHit hit;
    if (platform::Physics::Raycast({at.x, top, at.z}, {0, -1, 0}, &hit, 2 * kDropGroundReach,
                                   platform::Layers::GetMask("Default", "Ground"))) {
        if (hit.point.y > at.y - kDropGroundReach) at.y = hit.point.y;
    }
    return at;
}

// Whether the player's capsule fits at `at`: nothing solid there but the ground, the car being left and the
// player (standing there already, when leaving is asked for on foot).
bool ControllerSwitch::DropSpotFree(const platform::Vector3& at, const platform::GameObject& car) const {
    const platform::GameObject* self = player.get();
    const platform::LayerMask blocking =
        platform::Layers::GetMask("Default", "Building", "Car", "Prop", "Obstacle");
    for (const float height : {kDropGirth + 0.3f, 1.8f - kDropGirth}) {
        for (platform::Collider* c :
             platform::Physics::OverlapSphere(at + platform::Vector3(0, height, 0), kDropGirth, blocking)) {
            const platform::GameObject* own = &c->gameObject();
            while (own && own != &car && own != self) own = own->parent();
            if (!own) return false;
        }
    }
    return true;
}

void ControllerSwitch::Follow(platform::GameObject& target) {
    if (ObjectCuller* culler = ObjectCuller::instance.TryGet()) culler->followTarget = &target;
    // Looked up at each switch: the mini-map may sit in a control group that is hidden just now.
    if (auto* minimap = engine().FindObjectOfType<platform::Minimap>(true)) minimap->SetTarget(&target);
}

void ControllerSwitch::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("enterCarBtn", enterCarBtn);
    f("exitCarBtn", exitCarBtn);
    f("playerCamera", playerCamera);
    f("tpsCanvas", tpsCanvas);
    f("player", player);
    f("currentCar", currentCar);
    f("vehicleCamera", vehicleCamera);
    f("vehicleCanvas", vehicleCanvas);
    f("dropPosition", dropPosition);
    f("inCar", inCar);
    f.op("EnterCar", &ControllerSwitch::EnterCar);
    f.op("ExitCar", &ControllerSwitch::ExitCar);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::ControllerSwitch)
