#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {
class GameObject;
class RectTransform;
}  // namespace platform

namespace game {

// Draws the HUD's texts at the size the player chose (small, normal or large): on the play scene's first
// frame every text under `roots` (its own object when there are none), shown or hidden, is scaled from its
// authored size. Menus laid out in fixed boxes (the pause menu) are left out of the roots. Panels behind a
// wrapping text (the instruction panel) grow tall enough for the text's extra lines, so they stay on the
// panel.
class HudTextScale : public platform::Behaviour {
  public:
    std::vector<platform::Ref<platform::GameObject>> roots;
    std::vector<platform::Ref<platform::RectTransform>> grown;
    // What hangs below a grown panel (the suspicion meter below the instructions) moves down with its edge.
    std::vector<platform::Ref<platform::RectTransform>> pushedDown;
    float scale = 1;  // what was applied

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;

  private:
    void ScaleTexts(platform::GameObject& root) const;
};

}  // namespace game
