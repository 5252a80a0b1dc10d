#include "player/pad_controls.h"

#include "platform/input/input.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "player/virtual_button_base.h"
#include "weapons/weapon_base_class.h"
#include "weapons/weapon_class_manager.h"

#include <algorithm>

namespace game {

using platform::GameObject;
using platform::PadButton;

namespace {

bool Reachable(const GameObject* button) {
    return button && button->activeInHierarchy();
}

// The control's handlers, as the UI system would call them for a finger on it.
template <class Call>
void ForEachButton(GameObject& button, Call&& call) {
    std::vector<VirtualButtonBase*> handlers;
    button.GetComponents(handlers);
    for (VirtualButtonBase* b : handlers) call(*b);
}

platform::PointerEvent PadPointer() {
    return platform::PointerEvent{platform::kPadPointerId, {0, 0}, {0, 0}};
}

}  // namespace

void PadControls::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("fireButton", fireButton);
    f("reloadButton", reloadButton);
    f("jumpButton", jumpButton);
    f("aimButton", aimButton);
    f("enterCarButton", enterCarButton);
    f("exitCarButton", exitCarButton);
    f("weaponButtons", weaponButtons);
    f("weaponsButton", weaponsButton);
    f("weaponHints", weaponHints);
}

void PadControls::Start() {
    input_ = &engine().Service<platform::Input>();
}

void PadControls::OnDisable() {
    ReleaseAll();
}

void PadControls::Update() {
    if (!input_) return;
    const platform::Gamepad& pad = input_->pad();
    struct Binding {
        PadButton pad;
        Held slot;
        platform::Ref<GameObject> PadControls::*button;
    };
    static constexpr std::array<Binding, kHeldCount> kHeldBindings{{
        {PadButton::RightTrigger, kFire, &PadControls::fireButton},
        {PadButton::LeftTrigger, kAim, &PadControls::aimButton},
        {PadButton::A, kJump, &PadControls::jumpButton},
        {PadButton::X, kReload, &PadControls::reloadButton},
    }};
    for (const Binding& b : kHeldBindings) {
        if (pad.GetButtonUp(b.pad)) Release(b.slot);
    }
    if (platform::Time::timeScale() == 0) return;  // a menu holds the game: the pad drives the menu
    // Every frame the game runs, plugged in or not: a pad plugged in mid-play plays at once.
    platform::UiSystem& ui = engine().Service<platform::UiSystem>();
    ui.SuspendPadFocus();
    if (!pad.connected()) return;
    ShowWeaponHints();
    // A press the menu took this frame (A on "Resume") is not a jump as well.
    if (ui.padFocusActive()) return;

    for (const Binding& b : kHeldBindings) {
        if (pad.GetButtonDown(b.pad)) Press(b.slot, (this->*b.button).get());
    }
    if (pad.GetButtonDown(PadButton::Y)) GetInOrOut();
    if (pad.GetButtonDown(PadButton::LeftShoulder)) CycleWeapon(-1);
    if (pad.GetButtonDown(PadButton::RightShoulder)) CycleWeapon(1);
    if (pad.GetButtonDown(PadButton::B)) Grenade();
    if (pad.GetButtonDown(PadButton::Back)) ClickWhereShown(weaponsButton.get());
}

void PadControls::Press(Held slot, GameObject* button) {
    if (!Reachable(button)) return;
    Release(slot);
    held_[slot] = platform::Ref<GameObject>(button);
    ForEachButton(*button, [&](VirtualButtonBase& b) { b.OnPointerDown(PadPointer()); });
}

// Also when the control has hidden meanwhile (into a car with the trigger held): its listeners must hear
// the release, or the gun would go on firing when the player comes back.
void PadControls::Release(Held slot) {
    GameObject* button = held_[slot].get();
    held_[slot].reset();
    if (!button) return;
    ForEachButton(*button, [&](VirtualButtonBase& b) { b.OnPointerUp(PadPointer()); });
}

void PadControls::ReleaseAll() {
    for (int slot = 0; slot < kHeldCount; ++slot) Release(static_cast<Held>(slot));
}

void PadControls::GetInOrOut() {
    for (GameObject* button : {enterCarButton.get(), exitCarButton.get()}) {
        if (!Reachable(button)) continue;
        ForEachButton(*button, [&](VirtualButtonBase& b) {
            b.OnPointerDown(PadPointer());
            b.OnPointerUp(PadPointer());
        });
        return;
    }
}

void PadControls::FindOpenSlots() {
    open_.clear();
    for (size_t i = 0; i < weaponButtons.size(); ++i) {
        const GameObject* slot = weaponButtons[i].get();
        const auto* button = slot ? slot->GetComponent<platform::Button>() : nullptr;
        if (Reachable(slot) && button && button->interactable) open_.push_back(static_cast<int>(i));
    }
}

int PadControls::Neighbour(int step) const {
    const WeaponClassManager* loadout = WeaponClassManager::instance.TryGet();
    if (!loadout || open_.empty()) return -1;
    const int n = static_cast<int>(open_.size());
    const auto at = std::find(open_.begin(), open_.end(), loadout->currentWeaponIndex);
    if (at == open_.end()) return step > 0 ? open_.front() : open_.back();
    return open_[static_cast<size_t>(((at - open_.begin()) + step + n) % n)];
}

int PadControls::GrenadeIndex() const {
    const WeaponClassManager* loadout = WeaponClassManager::instance.TryGet();
    int grenade = -1;
    for (size_t i = 0; loadout && i < loadout->weapons.size(); ++i) {
        const WeaponBaseClass* w = loadout->weapons[i].get();
        if (w && w->weaponType == WeaponType::Grenade) grenade = static_cast<int>(i);
    }
    return grenade;
}

// Worked out from the same choices the buttons make, so a hint never names a button that would do
// something else.
void PadControls::ShowWeaponHints() {
    if (weaponHints.empty()) return;
    const WeaponClassManager* loadout = WeaponClassManager::instance.TryGet();
    const int inHand = loadout ? loadout->currentWeaponIndex : -1;
    FindOpenSlots();
    const bool playing = Reachable(fireButton.get());
    const int previous = playing ? Neighbour(-1) : -1;
    const int next = playing ? Neighbour(1) : -1;
    const int grenade = playing ? GrenadeIndex() : -1;
    for (size_t i = 0; i < weaponHints.size(); ++i) {
        platform::Text* text = weaponHints[i].get();
        GameObject* badge = text ? text->gameObject().parent() : nullptr;
        if (!badge) continue;
        const int slot = static_cast<int>(i);
        const bool open = std::find(open_.begin(), open_.end(), slot) != open_.end();
        const char16_t* hint = !open || slot == inHand ? u""
                               : slot == previous      ? u"LB"
                               : slot == next          ? u"RB"
                               : slot == grenade       ? u"B"
                                                       : u"";
        if (text->text != hint) text->text = hint;
        if (badge->activeSelf() != (*hint != 0)) badge->SetActive(*hint != 0);
    }
}

void PadControls::ClickSlot(int index) {
    ClickWhereShown(weaponButtons[static_cast<size_t>(index)].get());
}

void PadControls::ClickWhereShown(GameObject* target) {
    auto* button = Reachable(target) ? target->GetComponent<platform::Button>() : nullptr;
    if (button && button->interactable) button->Click();
}

// The weapon buttons' own click (the HUD's SelectWeapon) does the swap, so the highlight and a swap asked
// for mid-reload behave as they do for a finger.
void PadControls::CycleWeapon(int step) {
    const WeaponClassManager* loadout = WeaponClassManager::instance.TryGet();
    if (!loadout || !Reachable(fireButton.get())) return;
    FindOpenSlots();
    const int next = Neighbour(step);
    if (next >= 0 && next != loadout->currentWeaponIndex) ClickSlot(next);
}

void PadControls::Grenade() {
    const WeaponClassManager* loadout = WeaponClassManager::instance.TryGet();
    if (!loadout || !Reachable(fireButton.get())) return;
    const int grenade = GrenadeIndex();
    if (grenade < 0) return;
    if (loadout->currentWeaponIndex == grenade) {
        // In hand: thrown as the fire button throws it.
        Press(kFire, fireButton.get());
        Release(kFire);
        return;
    }
    FindOpenSlots();
    if (std::find(open_.begin(), open_.end(), grenade) != open_.end()) ClickSlot(grenade);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::PadControls)
