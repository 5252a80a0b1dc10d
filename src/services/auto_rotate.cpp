/*
 * Moves and turns the object each frame by its per-second rates times the frame time, so 90
 * degrees a second turns it 1.8 in a 0.02 s frame.
 */
#include "services/auto_rotate.h"

#include "platform/math/rotation.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace game {

void AutoRotate::Describe(platform::Fields& f) {
    f("moveScale", moveScale);
    f("rotateScale", rotateScale);
}

void AutoRotate::Update() {
    const float dt = platform::Time::deltaTime();
    platform::Transform& t = transform();
    const platform::Vector3 move = moveScale.offset * dt;
    t.Translate(moveScale.rotationSpace == RotationSpace::Self ? t.TransformDirection(move) : move);
    const platform::Vector3 turn = rotateScale.offset * dt;
    if (rotateScale.rotationSpace == RotationSpace::Self) {
        t.Rotate(turn);
    } else {
        // Multiplying on the left applies the turn after the current rotation, which makes it
        // about the world's axes.
        t.SetRotation(platform::QuaternionFromEuler(turn) * t.rotation());
    }
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::AutoRotate)
