/*
 * Turns an object's transform and lens settings into view and projection matrices, and converts
 * between screen pixels and world space with them. While enabled, a camera is listed in the
 * RenderWorld, and the main camera is picked from that list. Both conversions build their matrices
 * afresh from the current transform and screen size, so a moved camera takes effect at once.
 */
#include "platform/render/camera.h"

#include "platform/render/render_world.h"
#include "platform/render/view_math.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace platform {

void Camera::Describe(Fields& f) {
    Component::Describe(f);
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("backgroundColor", backgroundColor);
}

void Camera::OnEnable() {
    world_ = &engine().Service<RenderWorld>();
    world_->Add(this);
}

void Camera::OnDisable() {
    if (world_) world_->Remove(this);
}

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    return engine ? MainOf(*engine) : nullptr;
}

// The tag wins over list order; without a tagged camera the first in the list serves.
Camera* Camera::MainOf(Engine& engine) {
    const RenderWorld* world = engine.FindService<RenderWorld>();
    if (!world || world->All<Camera>().empty()) return nullptr;
    for (Camera* c : world->All<Camera>()) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
    }
    return world->All<Camera>().front();
}

float Camera::aspect() const {
    const Engine& e = engine();
    // Both sides are cast before dividing to keep the fraction: 1920 by 1080 gives about 1.78, not
    // 1.
    return static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
}

Matrix4 Camera::viewMatrix() const {
    return ViewMatrix(transform().position(), transform().rotation());
}

Matrix4 Camera::projectionMatrix(float aspectRatio) const {
    return PerspectiveMatrix(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
}

Vector3 Camera::forward() const {
    return transform().forward();
}

Ray Camera::ScreenPointToRay(const Vector2& screenPx) const {
    const Engine& e = engine();
    // Maps pixels to -1..1 on both axes: x = 480 on a 1920 wide screen gives -0.5. Y needs no
    // flip, as both spaces point up.
    const Vector2 ndc(2.0f * screenPx.x / static_cast<float>(e.screenWidth()) - 1.0f,
                      2.0f * screenPx.y / static_cast<float>(e.screenHeight()) - 1.0f);
    const Matrix4 inverse = glm::inverse(projectionMatrix(aspect()) * viewMatrix());
    Vector4 nearPoint = inverse * Vector4(ndc, -1, 1);
    Vector4 farPoint = inverse * Vector4(ndc, 1, 1);
    // Undoing a perspective projection leaves w different from 1, so each point must be divided by
    // its own w before the two are subtracted.
    const Vector3 a = Vector3(nearPoint) / nearPoint.w;
    const Vector3 b = Vector3(farPoint) / farPoint.w;
    return Ray{a, glm::normalize(b - a)};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Engine& e = engine();
    const Vector4 view = viewMatrix() * Vector4(world, 1);
    const Vector4 clip = projectionMatrix(aspect()) * view;
    // Behind the camera the projection flips; keep x/y finite and report the depth so callers can tell.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vector2 ndc(clip.x / w, clip.y / w);
    // The reverse of the mapping in ScreenPointToRay: -0.5 on a 1920 wide screen gives 480. The
    // depth comes from view space, so it is in world units and not squeezed by the projection.
    return {(ndc.x + 1) * 0.5f * static_cast<float>(e.screenWidth()),
            (ndc.y + 1) * 0.5f * static_cast<float>(e.screenHeight()), view.z};
}

GRIDLOCK_REGISTER_COMPONENT(Camera)

}  // namespace platform
