#pragma once

#include "platform/render/image.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {
class GameObject;
class UiImage;
}  // namespace platform

namespace game {

// The colour-blind safe HUD: when the player switched it on, the HUD's readings carry a shape or pattern
// as well as their colour. The health bar gets notches at its quarters, so its length reads without its
// red, and the trailing damage indicator a hatch, so it no longer hangs on telling red from yellow. Read
// on the play scene's first frame.
class ColourBlindHud : public platform::Behaviour {
  public:
    std::vector<platform::Ref<platform::GameObject>> showWhenOn;  // notches and other marks
    std::vector<platform::Ref<platform::UiImage>> patterned;      // images that take the pattern
    platform::AssetRef<platform::Image> pattern;                  // tinted by each image's own colour
    bool on = false;

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
};

}  // namespace game
