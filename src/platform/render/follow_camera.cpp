#include "platform/render/follow_camera.h"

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
}

void FollowCamera::UpdatePose(float dt) {
    GameObject* pivot = follow.get();
    if (!pivot) return;
    const Transform& p = pivot->transform();
    const Quaternion rotation = p.rotation();
    const Vector3 wanted = p.position() + rotation * followOffset;
    Vector3 position = wanted;
    if (damping > 0 && placed_) {
        // Frame-rate independent: the same share of the gap closes per second whatever the frame time.
        const float keep = std::exp(-dt * 3.0f / damping);
        position = wanted + (transform().position() - wanted) * keep;
    }
    placed_ = true;
    transform().SetPositionAndRotation(position, rotation);
}

GRIDLOCK_REGISTER_COMPONENT(FollowCamera)

}  // namespace platform
