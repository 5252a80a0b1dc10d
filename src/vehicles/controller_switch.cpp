#include "vehicles/controller_switch.h"

#include "characters/object_culler.h"
#include "core/child_names.h"
#include "core/event_manager.h"
#include "core/tag_names.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/chase_camera.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "player/player_health.h"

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
    car->controllable = false;
    if (!player) FindPlayer();
    if (platform::GameObject* p = player.get()) {
        p->transform().SetPositionAndRotation(object.transform().position() + dropPosition,
                                              object.transform().rotation());
    }
    SetActive(exitCarBtn, false);
    SwitchToTPS();
    if (platform::GameObject* p = player.get()) Follow(*p);
    if (platform::GameObject* collisions = Child(object, child_names::kCarCollisions))
        collisions->SetActive(false);
}

void ControllerSwitch::Follow(platform::GameObject& target) {
    if (ObjectCuller* culler = ObjectCuller::instance.TryGet()) culler->followTarget = &target;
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
