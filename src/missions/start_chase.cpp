/*
 * Keeps a list of the tagged shapes inside the volume, each with the object that moves it, and
 * raises OnStartChase when a mover not yet on the list comes in. Exits and the per-frame sweep
 * shorten the list, which is what arms the volume for that mover again.
 */
#include "missions/start_chase.h"

#include "core/event_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <algorithm>

namespace game {
namespace {

platform::GameObject& MoverOf(platform::Collider& shape) {
    // Shapes riding on one body resolve to the same object, which lets a car's two shapes count as
    // one arrival.
    if (platform::Rigidbody* body = shape.attachedRigidbody()) return body->gameObject();
    return shape.gameObject();
}

}  // namespace

void StartChase::ForgetGoneShapes() {
    std::erase_if(inside_, [](const Inside& entry) {
        const platform::Collider* shape = entry.shape.get();
        return !shape || !entry.mover || !shape->isActiveAndEnabled();
    });
}

void StartChase::Update() {
    ForgetGoneShapes();
}

void StartChase::OnTriggerEnter(platform::Collider& other) {
    if (other.gameObject().tag() != targetTag) return;
    // An entry may come before this frame's Update; a stale record of the same mover would swallow
    // the arrival.
    ForgetGoneShapes();
    platform::GameObject& mover = MoverOf(other);
    // Worked out before the push below, or the new record would match itself.
    const bool arrived = std::none_of(inside_.begin(), inside_.end(),
                                      [&](const Inside& entry) { return entry.mover.get() == &mover; });
    // Recorded even when it is no arrival: with two shapes in and one out again, the mover still
    // counts as inside.
    inside_.push_back(
        {platform::Ref<platform::Collider>(&other), platform::Ref<platform::GameObject>(&mover)});
    if (!arrived) return;
    if (EventManager* bus = EventManager::instance.Get()) bus->OnStartChase.Raise();
}

void StartChase::OnTriggerExit(platform::Collider& other) {
    // Whatever its tag is now: a car's entry volume loses the player's tag when the player gets out inside.
    std::erase_if(inside_, [&](const Inside& entry) { return entry.shape.get() == &other; });
}

void StartChase::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("targetTag", targetTag);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::StartChase)
