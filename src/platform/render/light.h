#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_type.h"

#include <string_view>

namespace platform {

class RenderWorld;

enum class LightType { Directional, Point };

// A light. The renderer uses the first enabled directional light (shining along its object's forward) and up
// to kMaxPointLights point lights nearest the camera. A light with intensity 0 costs nothing (muzzle flashes
// rest at 0 between shots).
class Light : public Component {
  public:
    static constexpr int kMaxPointLights = 8;

    LightType type = LightType::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;                       // metres, point lights: falls to 0 here
    bool shadows = true;                    // directional: casts shadows at the quality levels that have them
    Color ambient{0.35f, 0.38f, 0.45f, 1};  // directional: the sky's fill light

    void Describe(Fields& f) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderWorld* world_ = nullptr;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::LightType> {
    static constexpr std::string_view names[] = {"Directional", "Point"};
};
