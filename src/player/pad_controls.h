#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <array>
#include <vector>

namespace platform {
class GameObject;
class Input;
class Text;
}  // namespace platform

namespace game {

// The pad's part in play. Its buttons press the play screen's own controls, so a pad does exactly what a
// finger on them would, and only while a finger could (no "Get in" away from a car, no fire while driving):
//
//   A jump, X reload, RT fire (held), LT aim (held or toggled, as the player chose), Y get in or out,
//   LB / RB the weapon slot before or after the one in hand, B the grenade (takes it in hand, then throws),
//   Back the weapon-selection pop-up ("More...": it pauses the game, as Start's menu does, so it sits
//   beside Start; in the pop-up the pad moves the frame over the cards and Back or B closes it again).
//
// The sticks, the pedals and the pause button are read where they act: the left stick through the
// on-screen stick, the right stick by the look, the triggers and the left stick by the car, Start by the
// pause menu. While the game's time runs the pad plays, so the menus' pad focus is held off; while it stands
// still (the pause menu) the pad drives the menu and nothing here is pressed. A release always gets through,
// so a pad pulled out, or a pause, mid-press leaves nothing held.
class PadControls : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> fireButton;
    platform::Ref<platform::GameObject> reloadButton;
    platform::Ref<platform::GameObject> jumpButton;
    platform::Ref<platform::GameObject> aimButton;
    platform::Ref<platform::GameObject> enterCarButton;
    platform::Ref<platform::GameObject> exitCarButton;
    std::vector<platform::Ref<platform::GameObject>> weaponButtons;  // one per weapon slot, in loadout order
    platform::Ref<platform::GameObject> weaponsButton;               // "More...": opens the pop-up
    // One per weapon slot, in loadout order: the pad button that takes that weapon now ("LB", "RB" or "B"),
    // shown on the slot while the pad plays (on a PadOnly badge, the text's parent); none on the one in hand.
    std::vector<platform::Ref<platform::Text>> weaponHints;

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    // What each held pad button is pressing, so its release reaches the same control.
    enum Held { kFire, kAim, kJump, kReload, kHeldCount };

    void Press(Held slot, platform::GameObject* button);
    void Release(Held slot);
    void ReleaseAll();
    void GetInOrOut();
    void CycleWeapon(int step);
    void Grenade();
    // The slot buttons a finger could press now, in loadout order, into open_.
    void FindOpenSlots();
    // The open slot `step` over from the one in hand, round the ends (the first or last when the one in
    // hand has no slot open), or -1 when none is open.
    int Neighbour(int step) const;
    int GrenadeIndex() const;
    void ShowWeaponHints();
    void ClickSlot(int index);
    // A button's click, as a finger's would be, while it is shown and can be pressed.
    void ClickWhereShown(platform::GameObject* target);

    platform::Input* input_ = nullptr;
    std::array<platform::Ref<platform::GameObject>, kHeldCount> held_;
    std::vector<int> open_;
};

}  // namespace game
