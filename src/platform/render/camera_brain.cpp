/*
 * Drives the main camera from the virtual cameras once per frame, after the late updates. Each
 * enabled rig is posed first, then the winner is picked and its pose and field of view are copied
 * over. Without a rig or a main camera nothing is copied.
 */
#include "platform/render/camera_brain.h"

#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace platform {

VirtualCamera* CameraBrain::FindActive() const {
    const RenderWorld* world = engine_.FindService<RenderWorld>();
    if (!world) return nullptr;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : world->All<VirtualCamera>()) {
        // With >= a later rig in the list wins a tie: of two at priority 10, the second is taken.
        if (!best || v->priority >= best->priority) best = v;
    }
    return best;
}

void CameraBrain::RunPhase(FramePhase phase, double dt) {
    if (phase != FramePhase::AfterLateUpdate) return;
    RenderWorld& world = engine_.Service<RenderWorld>();
    // Iterate a copy: a rig's pose step may enable or disable rigs (the list is reused, no allocation).
    scratch_.assign(world.All<VirtualCamera>().begin(), world.All<VirtualCamera>().end());
    for (VirtualCamera* v : scratch_) v->UpdatePose(static_cast<float>(dt));
    // Picked after posing, since a pose step may have changed which rigs are enabled.
    active_ = FindActive();
    Camera* main = Camera::MainOf(engine_);
    if (!active_ || !main) return;
    const Transform& from = active_->transform();
    main->transform().SetPositionAndRotation(from.position(), from.rotation());
    main->fieldOfView = active_->fieldOfView;
}

}  // namespace platform
