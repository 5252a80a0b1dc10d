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
    f("bumperColor", bumperColor);
    f("headlampColor", headlampColor);
    f("tailLampColor", tailLampColor);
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
    // Bumpers and lamps stand a little proud of the body's faces, as the tyres do, and the bumpers reach a
    // little below its floor: no face of theirs shares a plane with the body's.
    constexpr float kProud = 0.02f;  // metres
    const auto box = [](Vector3 centre, Vector3 size) {
        return glm::scale(glm::translate(Matrix4(1.0f), centre), size);
    };
    const float bumperHeight = bodyHeight * 0.28f, bumperDepth = 0.14f;
    const float bumperZ = length * 0.5f + bumperDepth * 0.5f - 0.06f;
    const float bumperY = bodyBottom - kProud + bumperHeight * 0.5f;
    const Vector3 bumperSize(width + 2 * kProud, bumperHeight, bumperDepth);
    out[6] = {box({0, bumperY, bumperZ}, bumperSize), PrimitiveType::Box, bumperColor};
    out[7] = {box({0, bumperY, -bumperZ}, bumperSize), PrimitiveType::Box, bumperColor};
    const Vector3 lampSize(width * 0.2f, std::max(0.08f, bodyHeight * 0.18f), 0.06f);
    const float lampX = width * 0.33f, lampY = bodyBottom + bodyHeight * 0.66f;
    const float lampZ = length * 0.5f + kProud - lampSize.z * 0.5f;
    out[8] = {box({-lampX, lampY, lampZ}, lampSize), PrimitiveType::Box, headlampColor, true};
    out[9] = {box({lampX, lampY, lampZ}, lampSize), PrimitiveType::Box, headlampColor, true};
    out[10] = {box({-lampX, lampY, -lampZ}, lampSize), PrimitiveType::Box, tailLampColor, true};
    out[11] = {box({lampX, lampY, -lampZ}, lampSize), PrimitiveType::Box, tailLampColor, true};
}

GRIDLOCK_REGISTER_COMPONENT(CarRenderer)

}  // namespace platform
