/*
 * Resolves a character's authored colours into a HumanoidLook and keeps the component listed in
 * the engine's RenderWorld from OnEnable to OnDisable.
 */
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
    f("legColor", legColor);
    f("sleeveColor", sleeveColor);
    f("headColor", headColor);
    f("bulk", bulk);
    f("castShadows", castShadows);
}

HumanoidLook HumanoidRenderer::look() const {
    // Alpha works as the "is set" flag and is not blended: a legColor of {0, 0, 0, 0} yields
    // bodyColor, while one with alpha 0.01 is taken whole.
    auto orElse = [](const Color& c, const Color& fallback) { return c.a > 0 ? c : fallback; };
    return {bodyColor, orElse(legColor, bodyColor), orElse(sleeveColor, skinColor),
            orElse(headColor, skinColor), bulk};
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
    // world_ stays null until the first OnEnable, so a disable before that has nothing to remove.
    if (world_) world_->Remove(this);
}

GRIDLOCK_REGISTER_COMPONENT(HumanoidRenderer)

}  // namespace platform
