/*
 * Each frame steps the object straight towards the current goal, lands exactly on it when the step
 * reaches that far, then makes the other point the goal.
 */
#include "core/shuttle_mover.h"

#include "platform/math/rotation.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

#include <glm/geometric.hpp>

namespace game {

void ShuttleMover::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("from", from);
    f("to", to);
    f("speed", speed);
}

void ShuttleMover::Update() {
    if (speed <= 0) return;
    platform::Transform& t = transform();
    const platform::Vector3 goal = towardsTo_ ? to : from;
    const platform::Vector3 toGoal = goal - t.position();
    const float distance = glm::length(toGoal);
    const float step = speed * platform::Time::deltaTime();
    // This also catches a distance of 0, as when from equals to, before the division below can
    // meet it.
    if (distance <= step) {
        t.SetPosition(goal);
        towardsTo_ = !towardsTo_;
        return;
    }
    t.SetPositionAndRotation(t.position() + toGoal / distance * step, platform::LookRotation(toGoal));
}

GRIDLOCK_REGISTER_COMPONENT(ShuttleMover)

}  // namespace game
