#pragma once

#include "platform/math/ray.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"

namespace platform {

class RenderWorld;

// A view into the scene. The renderer draws through the main camera; follow cameras move it (CameraBrain).
// Screen points are pixels with the origin at the bottom-left, y up, over the engine's screen size.
class Camera : public Component {
  public:
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000;   // metres
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    void Describe(Fields& f) override;

    // The enabled camera on an object tagged "MainCamera", else the first enabled camera; nullptr if none.
    // Uses the current engine.
    static Camera* main();
    static Camera* MainOf(Engine& engine);

    // From the near plane through the pixel, in world space.
    Ray ScreenPointToRay(const Vector2& screenPx) const;
    Ray ScreenPointToRay(const Vector3& screenPx) const { return ScreenPointToRay(Vector2(screenPx)); }
    // x, y: pixels (bottom-left origin); z: metres in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 forward() const;

    float aspect() const;
    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix(float aspect) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderWorld* world_ = nullptr;
};

}  // namespace platform
