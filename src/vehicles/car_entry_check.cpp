/*
 * Entering and leaving the volume write to the shared ControllerSwitch, where the button's
 * visibility and currentCar change together. Colliders without the player tag are ignored, and so
 * is every crossing while inCar is set.
 */
#include "vehicles/car_entry_check.h"

#include "core/tag_names.h"
#include "platform/physics/collider.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/controller_switch.h"

namespace game {

void CarEntryCheck::OnTriggerEnter(platform::Collider& other) {
    if (other.gameObject().tag() != tag_names::kPlayer) return;
    ControllerSwitch* sw = ControllerSwitch::instance.Get();
    if (!sw || sw->inCar) return;
    if (platform::GameObject* button = sw->enterCarBtn.get()) button->SetActive(true);
    // The controller is looked for up the hierarchy, as the volume can sit below the car's root.
    sw->currentCar = gameObject().GetComponentInParent<platform::VehicleController>();
}

void CarEntryCheck::OnTriggerExit(platform::Collider& other) {
    if (other.gameObject().tag() != tag_names::kPlayer) return;
    ControllerSwitch* sw = ControllerSwitch::instance.Get();
    // While inCar is set, leaving a volume must not clear currentCar.
    if (!sw || sw->inCar) return;
    if (platform::GameObject* button = sw->enterCarBtn.get()) button->SetActive(false);
    sw->currentCar.reset();
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::CarEntryCheck)
