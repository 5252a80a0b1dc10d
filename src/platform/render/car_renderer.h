#pragma once

#include "platform/math/types.h"
#include "platform/render/body_part.h"
#include "platform/scene/component.h"

#include <array>

namespace platform {

class RenderWorld;

// Draws a car: a body box, a cabin, four wheels, a dark bumper at each end, headlamps at the front and tail
// lamps at the back. The bumpers and lamps are what make a plain box read as a car from its ends: a pale
// body in shade has nearly the colour of the road behind it. The vehicle code writes wheelSpin (rolling)
// and steerAngle (front wheels) every frame. Object space: origin on the ground under the car's centre,
// facing +Z.
class CarRenderer : public Component {
  public:
    static constexpr size_t kPartCount = 12;
    using Parts = std::array<BodyPart, kPartCount>;

    Color bodyColor{0.8f, 0.1f, 0.1f, 1};
    Color cabinColor{0.15f, 0.18f, 0.22f, 1};
    Color wheelColor{0.08f, 0.08f, 0.08f, 1};
    Color bumperColor{0.1f, 0.1f, 0.11f, 1};
    Color headlampColor{1, 0.94f, 0.62f, 1};  // lamps are drawn unlit
    Color tailLampColor{0.85f, 0.06f, 0.05f, 1};
    float length = 4.2f;  // metres
    float width = 1.8f;
    float bodyHeight = 0.6f;
    float cabinHeight = 0.55f;
    float wheelRadius = 0.34f;
    float wheelWidth = 0.24f;
    float wheelBase = 2.6f;  // front to rear axle
    bool castShadows = true;
    // Written by the vehicle code.
    float wheelSpin = 0;   // degrees about the axles, positive rolling forward
    float steerAngle = 0;  // degrees, positive turns right

    void Describe(Fields& f) override;
    // Body, cabin, wheels front-left, front-right, rear-left, rear-right, bumpers front and rear, headlamps
    // left and right, tail lamps left and right.
    void ComputeParts(Parts& out) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderWorld* world_ = nullptr;
};

}  // namespace platform
