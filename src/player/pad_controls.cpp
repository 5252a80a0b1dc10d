#include "player/pad_controls.h"

#include "platform/input/input.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_event.h"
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
    // A press the menu took this frame (A on "Resume") is not a jump as well.
    if (ui.padFocusActive()) return;

    for (const Binding& b : kHeldBindings) {
        if (pad.GetButtonDown(b.pad)) Press(b.slot, (this->*b.button).get());
    }
    if (pad.GetButtonDown(PadButton::Y)) GetInOrOut();
    if (pad.GetButtonDown(PadButton::LeftShoulder)) CycleWeapon(-1);
    if (pad.GetButtonDown(PadButton::RightShoulder)) CycleWeapon(1);
    if (pad.GetButtonDown(PadButton::B)) Grenade();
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

std::vector<int> PadControls::OpenSlots() const {
    std::vector<int> open;
    for (size_t i = 0; i < weaponButtons.size(); ++i) {
        const GameObject* slot = weaponButtons[i].get();
        const auto* button = slot ? slot->GetComponent<platform::Button>() : nullptr;
        if (Reachable(slot) && button && button->interactable) open.push_back(static_cast<int>(i));
    }
    return open;
}

void PadControls::ClickSlot(int index) {
    GameObject* slot = weaponButtons[static_cast<size_t>(index)].get();
    if (auto* button = slot ? slot->GetComponent<platform::Button>() : nullptr) button->Click();
}

// The weapon buttons' own click (the HUD's SelectWeapon) does the swap, so the highlight and a swap asked
// for mid-reload behave as they do for a finger.
void PadControls::CycleWeapon(int step) {
    const WeaponClassManager* loadout = WeaponClassManager::instance.TryGet();
    if (!loadout || !Reachable(fireButton.get())) return;
    const std::vector<int> open = OpenSlots();
    if (open.empty()) return;
    const int n = static_cast<int>(open.size());
    const auto at = std::find(open.begin(), open.end(), loadout->currentWeaponIndex);
    int next;
    if (at == open.end()) {
        next = step > 0 ? open.front() : open.back();
    } else {
        next = open[static_cast<size_t>(((at - open.begin()) + step + n) % n)];
    }
    if (next != loadout->currentWeaponIndex) ClickSlot(next);
}

void PadControls::Grenade() {
    const WeaponClassManager* loadout = WeaponClassManager::instance.TryGet();
    if (!loadout || !Reachable(fireButton.get())) return;
    int grenade = -1;
    for (size_t i = 0; i < loadout->weapons.size(); ++i) {
        const WeaponBaseClass* w = loadout->weapons[i].get();
        if (w && w->weaponType == WeaponType::Grenade) grenade = static_cast<int>(i);
    }
    if (grenade < 0) return;
    if (loadout->currentWeaponIndex == grenade) {
        // In hand: thrown as the fire button throws it.
        Press(kFire, fireButton.get());
        Release(kFire);
        return;
    }
    const std::vector<int> open = OpenSlots();
    if (std::find(open.begin(), open.end(), grenade) != open.end()) ClickSlot(grenade);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::PadControls)
