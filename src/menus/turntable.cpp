/*
 * Adds a turn each frame, scaled by frame time to keep the speed steady: at 30 degrees per second,
 * 0.02 s gives 0.6 degrees.
 */
#include "menus/turntable.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace game {

void Turntable::Update() {
    transform().Rotate({0, degreesPerSecond * platform::Time::deltaTime(), 0});
}

void Turntable::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("degreesPerSecond", degreesPerSecond);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::Turntable)
