/*
 * Moves an object round a circle by keeping one angle in degrees: Start sets it, Update turns it
 * by the distance walked, and Place derives both position and yaw from it, so the two stay in
 * step.
 */
#include "app/demo/circle_walker.h"

#include "platform/anim/animator.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <cmath>

namespace game::demo {

using namespace platform;

void CircleWalker::Describe(Fields& f) {
    Behaviour::Describe(f);
    f("centre", centre);
    f("radius", radius);
    f("speed", speed);
    f("startAngle", startAngle);
    f("speedParameter", speedParameter);
    f("animator", animator);
}

void CircleWalker::Start() {
    angle_ = startAngle;
    Place();
}

void CircleWalker::Update() {
    const float dt = static_cast<float>(engine().time().deltaTime());
    // Arc length over radius is in radians: 1.2 m/s on a 3 m circle is 0.4 rad, about 22.9
    // degrees, per second. With a radius of 0 the division is skipped and the angle stays.
    if (radius > 0) angle_ += glm::degrees(speed * dt / radius);
    angle_ = std::fmod(angle_, 360.0f);
    Place();
    Animator* a = animator.get();
    if (!a) a = gameObject().GetComponent<Animator>();
    // Place already turns the walker round for a negative speed, so the Animator gets the size
    // alone.
    if (a) a->SetFloat(speedParameter, std::abs(speed));
}

void CircleWalker::Place() {
    const float a = glm::radians(angle_);
    const Vector3 offset(std::cos(a), 0, std::sin(a));
    transform().SetPosition(centre + offset * radius);
    // Forward is along the circle's tangent in the walking direction; yaw is measured from +Z towards +X.
    const Vector3 tangent = Vector3(-std::sin(a), 0, std::cos(a)) * (speed < 0 ? -1.0f : 1.0f);
    transform().SetEulerAngles({0, glm::degrees(std::atan2(tangent.x, tangent.z)), 0});
}

}  // namespace game::demo

GRIDLOCK_REGISTER_COMPONENT(game::demo::CircleWalker)
