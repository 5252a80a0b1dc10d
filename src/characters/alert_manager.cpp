#include "characters/alert_manager.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <unordered_map>
#include <vector>

namespace game {

void AlertManager::AlertNearbyNPCs() {
    const auto shapes = platform::Physics::OverlapSphere(transform().position(), kAlertRadius, NPCLayer);
    // A crowd brings hundreds of bone shapes; each object's own components are searched once per call and
    // the answer shared with the bones below it.
    std::unordered_map<const platform::GameObject*, AlertManager*> found;
    found.reserve(shapes.size() * 2);
    std::vector<const platform::GameObject*> chain;
    for (platform::Collider* shape : shapes) {
        AlertManager* manager = nullptr;
        chain.clear();
        for (const platform::GameObject* o = &shape->gameObject(); o; o = o->parent()) {
            if (auto it = found.find(o); it != found.end()) {
                manager = it->second;
                break;
            }
            chain.push_back(o);
            if ((manager = o->GetComponent<AlertManager>())) break;
        }
        for (const platform::GameObject* o : chain) found.emplace(o, manager);
        if (manager) manager->isAlert = true;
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
