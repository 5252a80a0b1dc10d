/*
 * Eases a heading and then a position towards the target, each by an exponential factor of the
 * frame time. Each pose starts from the transform the last one left, except the first pose and the
 * one after SetTarget, where snap_ skips both easings.
 */
#include "platform/render/chase_camera.h"

#include "platform/math/rotation.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <cmath>

namespace platform {

void ChaseCamera::Describe(Fields& f) {
    VirtualCamera::Describe(f);
    f("target", target);
    f("distance", distance);
    f("height", height);
    f("lookHeight", lookHeight);
    f("followSpeed", followSpeed);
    f("rotationSpeed", rotationSpeed);
}

void ChaseCamera::SetTarget(Transform* newTarget) {
    target = newTarget ? Ref<GameObject>(&newTarget->gameObject()) : Ref<GameObject>();
    snap_ = true;
}

void ChaseCamera::UpdatePose(float dt) {
    GameObject* t = target.get();
    if (!t) return;
    const Vector3 targetPos = t->transform().position();
    const Vector3 fwd = t->transform().forward();
    float wantedHeading = heading_;
    // A target facing almost straight up or down has no usable yaw, so the rig keeps its last
    // heading.
    if (fwd.x * fwd.x + fwd.z * fwd.z > 1e-8f) wantedHeading = glm::degrees(std::atan2(fwd.x, fwd.z));
    if (snap_) {
        heading_ = wantedHeading;
    } else {
        const float turn = 1 - std::exp(-rotationSpeed * dt);
        // Wrapping takes the short way round: from 170 to -170 degrees the raw gap of -340 becomes
        // 20.
        heading_ += WrapDegrees180(wantedHeading - heading_) * turn;
    }
    const float rad = glm::radians(heading_);
    const Vector3 behind(-std::sin(rad), 0, -std::cos(rad));
    const Vector3 wanted = targetPos + behind * distance + Vector3(0, height, 0);
    Vector3 position = wanted;
    if (!snap_) position = wanted + (transform().position() - wanted) * std::exp(-followSpeed * dt);
    snap_ = false;
    const Vector3 look = targetPos + Vector3(0, lookHeight, 0) - position;
    transform().SetPositionAndRotation(
        position, glm::length(look) > 1e-5f ? LookRotation(look) : Quaternion(1, 0, 0, 0));
}

GRIDLOCK_REGISTER_COMPONENT(ChaseCamera)

}  // namespace platform
