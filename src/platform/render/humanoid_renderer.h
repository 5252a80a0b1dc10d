#pragma once

#include "platform/math/types.h"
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
    bool castShadows = true;

    void Describe(Fields& f) override;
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
