#include "characters/alert_manager.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

void AlertManager::AlertNearbyNPCs() {
    const auto shapes = platform::Physics::OverlapSphere(transform().position(), kAlertRadius, NPCLayer);
    // A character's shapes come one after another and share their parent object, so the search up the
    // parents runs once per body rather than once per bone.
    const platform::GameObject* lastParent = nullptr;
    AlertManager* lastFound = nullptr;
    for (platform::Collider* shape : shapes) {
        const platform::GameObject& object = shape->gameObject();
        AlertManager* found = object.GetComponent<AlertManager>();
        if (!found && object.parent()) {
            if (object.parent() != lastParent) {
                lastParent = object.parent();
                lastFound = lastParent->GetComponentInParent<AlertManager>();
            }
            found = lastFound;
        }
        if (found) found->isAlert = true;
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
