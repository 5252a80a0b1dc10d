#include "characters/alert_manager.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

void AlertManager::AlertNearbyNPCs() {
    const auto shapes = platform::Physics::OverlapSphere(transform().position(), kAlertRadius, NPCLayer);
    // A crowd brings hundreds of bone shapes, listed character by character: a shape below the character
    // found last needs no search of its own.
    AlertManager* last = nullptr;
    for (platform::Collider* shape : shapes) {
        const platform::GameObject& bone = shape->gameObject();
        if (last && bone.IsChildOf(last->gameObject())) continue;
        AlertManager* manager = bone.GetComponentInParent<AlertManager>();
        if (!manager) continue;
        manager->isAlert = true;
        last = manager;
    }
}

void AlertManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("NPCLayer", NPCLayer);
    f("isAlert", isAlert);
    f.op("AlertNearbyNPCs", &AlertManager::AlertNearbyNPCs);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::AlertManager)
