#include "player/animation_event_manager.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "player/movement_state_manager.h"

namespace game {

void AnimationEventManager::Describe(platform::Fields& f) {
    f.op("JumpForce", &AnimationEventManager::JumpForce);
    f.op("Jumped", &AnimationEventManager::Jumped);
}

void AnimationEventManager::Start() {
    Movement();
}

MovementStateManager* AnimationEventManager::Movement() {
    // A clip may fire before this behaviour's first frame (a model activated mid-frame): look up then.
    if (!movement)
        movement =
            platform::Ref<MovementStateManager>(gameObject().GetComponentInParent<MovementStateManager>());
    return movement.get();
}

void AnimationEventManager::JumpForce() {
    if (MovementStateManager* m = Movement()) m->JumpForce();
}

void AnimationEventManager::Jumped() {
    if (MovementStateManager* m = Movement()) m->Jumped();
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::AnimationEventManager)
