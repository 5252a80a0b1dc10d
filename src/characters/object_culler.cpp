#include "characters/object_culler.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

void ObjectCuller::Awake() {
    instance.Overwrite(this);
}

void ObjectCuller::LateUpdate() {
    // Position only: the volume keeps its own orientation whichever way the player turns.
    if (platform::GameObject* target = followTarget.get())
        transform().SetPosition(target->transform().position());
}

void ObjectCuller::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("followTarget", followTarget);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::ObjectCuller)
