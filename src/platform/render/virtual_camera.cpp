/*
 * Keeps a rig listed in the render world from enable to disable, and offers its settings as named
 * fields.
 */
#include "platform/render/virtual_camera.h"

#include "platform/render/camera_brain.h"
#include "platform/render/render_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"

namespace platform {

void VirtualCamera::Describe(Fields& f) {
    Component::Describe(f);
    f("priority", priority);
    f("fieldOfView", fieldOfView);
}

void VirtualCamera::OnEnable() {
    engine().Service<CameraBrain>();
    world_ = &engine().Service<RenderWorld>();
    world_->Add(this);
}

void VirtualCamera::OnDisable() {
    // Still null if OnEnable has never run.
    if (world_) world_->Remove(this);
}

}  // namespace platform
