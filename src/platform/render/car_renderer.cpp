#include "platform/render/car_renderer.h"

#include "platform/render/render_world.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

void CarRenderer::Describe(Fields& f) {
    Component::Describe(f);
    f("bodyColor", bodyColor);
    f("cabinColor", cabinColor);
    f("wheelColor", wheelColor);
    f("length", length);
    f("width", width);
    f("bodyHeight", bodyHeight);
    f("cabinHeight", cabinHeight);
    f("wheelRadius", wheelRadius);
    f("wheelWidth", wheelWidth);
    f("wheelBase", wheelBase);
    f("castShadows", castShadows);
    f("wheelSpin", wheelSpin);
    f("steerAngle", steerAngle);
}

void CarRenderer::OnEnable() {
    world_ = &engine().Service<RenderWorld>();
    world_->Add(this);
}

void CarRenderer::OnDisable() {
    if (world_) world_->Remove(this);
}

void CarRenderer::ComputeParts(Parts& out) const {
    const float bodyBottom = wheelRadius * 0.6f;
    out[0] = {glm::scale(glm::translate(Matrix4(1.0f), {0, bodyBottom + bodyHeight * 0.5f, 0}),
                         {width, bodyHeight, length}),
              PrimitiveType::Box, bodyColor};
    out[1] = {glm::scale(glm::translate(Matrix4(1.0f),
                                        {0, bodyBottom + bodyHeight + cabinHeight * 0.5f, -0.1f * length}),
                         {width * 0.86f, cabinHeight, length * 0.5f}),
              PrimitiveType::Box, cabinColor};
    // The tyres stand a little proud of the body's sides: flush, their outer faces would share the body's
    // side plane and flicker through it (depth fighting) wherever both are drawn.
    constexpr float kWheelProud = 0.03f;  // metres
    const float halfTrack = width * 0.5f + kWheelProud - wheelWidth * 0.5f;
    const Vector3 centres[4] = {{-halfTrack, wheelRadius, wheelBase * 0.5f},
                                {halfTrack, wheelRadius, wheelBase * 0.5f},
                                {-halfTrack, wheelRadius, -wheelBase * 0.5f},
                                {halfTrack, wheelRadius, -wheelBase * 0.5f}};
    for (size_t i = 0; i < 4; ++i) {
        Matrix4 m = glm::translate(Matrix4(1.0f), centres[i]);
        if (i < 2) m = glm::rotate(m, glm::radians(steerAngle), Vector3(0, 1, 0));
        // Rolling forward turns the top of the wheel towards +Z: a positive turn about +X in a left-handed
        // world.
        m = glm::rotate(m, glm::radians(wheelSpin), Vector3(1, 0, 0));
        // The unit cylinder stands along Y; lay it along the axle.
        m = glm::rotate(m, glm::radians(90.0f), Vector3(0, 0, 1));
        m = glm::scale(m, {wheelRadius * 2, wheelWidth * 0.5f, wheelRadius * 2});
        out[2 + i] = {m, PrimitiveType::Cylinder, wheelColor};
    }
}

GRIDLOCK_REGISTER_COMPONENT(CarRenderer)

}  // namespace platform
