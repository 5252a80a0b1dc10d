#include "platform/render/follow_camera.h"

#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <cmath>

namespace platform {

void FollowCamera::Describe(Fields& f) {
    VirtualCamera::Describe(f);
    f("follow", follow);
    f("followOffset", followOffset);
    f("damping", damping);
    f("collisionMask", collisionMask);
    f("collisionRadius", collisionRadius);
}

Vector3 FollowCamera::Unobstructed(const Vector3& pivot, const Vector3& wanted, bool& blocked) const {
    blocked = false;
    if (collisionMask.value == 0) return wanted;
    const Vector3 reach = wanted - pivot;
    const float length = glm::length(reach);
    if (length < 1e-4f) return wanted;
    const Vector3 direction = reach / length;
    RaycastHit hit;
    if (!Physics::SphereCast(pivot, collisionRadius, direction, &hit, length, collisionMask)) return wanted;
    blocked = true;
    return pivot + direction * hit.distance;
}

void FollowCamera::UpdatePose(float dt) {
    GameObject* pivot = follow.get();
    if (!pivot) return;
    const Transform& p = pivot->transform();
    const Quaternion rotation = p.rotation();
    bool blocked = false;
    const Vector3 wanted = Unobstructed(p.position(), p.position() + rotation * followOffset, blocked);
    Vector3 position = wanted;
    // Only the way out is damped: easing in would show the inside of the wall for a moment.
    if (damping > 0 && placed_ && !blocked) {
        // Frame-rate independent: the same share of the gap closes per second whatever the frame time.
        const float keep = std::exp(-dt * 3.0f / damping);
        position = wanted + (transform().position() - wanted) * keep;
    }
    placed_ = true;
    transform().SetPositionAndRotation(position, rotation);
}

GRIDLOCK_REGISTER_COMPONENT(FollowCamera)

}  // namespace platform
