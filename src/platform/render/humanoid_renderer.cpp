#include "platform/render/humanoid_renderer.h"

#include "platform/anim/humanoid_pose.h"
#include "platform/render/render_world.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace platform {

void HumanoidRenderer::Describe(Fields& f) {
    Component::Describe(f);
    f("bodyColor", bodyColor);
    f("skinColor", skinColor);
    f("castShadows", castShadows);
}

const HumanoidPose* HumanoidRenderer::pose() {
    if (!pose_) pose_ = gameObject().GetComponent<HumanoidPose>();
    return pose_.get();
}

void HumanoidRenderer::OnEnable() {
    world_ = &engine().Service<RenderWorld>();
    world_->Add(this);
}

void HumanoidRenderer::OnDisable() {
    if (world_) world_->Remove(this);
}

GRIDLOCK_REGISTER_COMPONENT(HumanoidRenderer)

}  // namespace platform
