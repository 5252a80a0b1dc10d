#pragma once

#include "platform/math/types.h"
#include "platform/render/humanoid_look.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

class HumanoidPose;
class RenderWorld;

// Draws a character as the jointed low-poly body, posed from the HumanoidPose on the same object (the rest
// pose while there is none). Feet at the object's origin, facing its forward.
class HumanoidRenderer : public Component {
  public:
    Color bodyColor{0.25f, 0.35f, 0.6f, 1};
    Color skinColor{0.85f, 0.68f, 0.55f, 1};
    // Clothing beyond the body colour; a colour left at alpha 0 falls back to bodyColor (legs) or skinColor
    // (lower arms, head), so characters authored with two colours keep their look.
    Color legColor{0, 0, 0, 0};
    Color sleeveColor{0, 0, 0, 0};
    Color headColor{0, 0, 0, 0};
    float bulk = 1;  // width and depth of the trunk and limbs, 1 = average build
    bool castShadows = true;

    void Describe(Fields& f) override;
    HumanoidLook look() const;
    // The pose on the same object; looked up again while missing (the animation side may add it later).
    const HumanoidPose* pose();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderWorld* world_ = nullptr;
    Ref<HumanoidPose> pose_;
};

}  // namespace platform
