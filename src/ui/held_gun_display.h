#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace game {

// What the player needs while a gun is in hand: a crosshair at the screen centre, where the shots go, and the
// count of cartridges as "magazine / reserve" beside the weapon slots. Both are hidden for the bat and the
// grenade, once the player is dead, and in a scene without a loadout. The count is rewritten only when a
// number changes.
class HeldGunDisplay : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> crosshair;
    platform::Ref<platform::GameObject> ammoPanel;
    platform::Ref<platform::Text> ammoText;

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    void Show(bool gunInHand);

    int shownMagazine_ = -1, shownReserve_ = -1;
};

}  // namespace game
