/*
 * Shows or hides the crosshair and ammunition panel each frame from the state of the loadout, the
 * weapon in hand and the player's health, and keeps the last written counts to save rewriting the
 * label.
 */
#include "ui/held_gun_display.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text.h"
#include "player/player_health.h"
#include "weapons/weapon_ammo.h"
#include "weapons/weapon_base_class.h"
#include "weapons/weapon_class_manager.h"

#include <string>

namespace game {

void HeldGunDisplay::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("crosshair", crosshair);
    f("ammoPanel", ammoPanel);
    f("ammoText", ammoText);
}

void HeldGunDisplay::Start() {
    // Sets the display from the current state at once, without waiting for the first late update.
    LateUpdate();
}

// After the frame's steps, so a weapon swapped or a shot fired in this frame shows in this frame's picture.
void HeldGunDisplay::LateUpdate() {
    const WeaponClassManager* loadout = WeaponClassManager::instance.TryGet();
    WeaponBaseClass* weapon = loadout ? loadout->currentWeapon.get() : nullptr;
    const PlayerHealth* health = PlayerHealth::instance.TryGet();
    // A scene without a PlayerHealth counts as having a living player.
    const bool alive = !health || !health->isDead;
    const bool gun =
        alive && weapon && weapon->weaponType == WeaponType::Gun && weapon->gameObject().activeInHierarchy();
    WeaponAmmo* magazine = gun ? weapon->Magazine() : nullptr;
    Show(gun);
    if (!magazine) return;
    // Swapping to another gun with the same two numbers also stops here, which is right because
    // the label would read the same.
    if (magazine->currentAmmo == shownMagazine_ && magazine->extraAmmo == shownReserve_) return;
    shownMagazine_ = magazine->currentAmmo;
    shownReserve_ = magazine->extraAmmo;
    if (platform::Text* text = ammoText.get()) {
        const std::string count = std::to_string(shownMagazine_) + " / " + std::to_string(shownReserve_);
        // The count is plain ASCII, so it can be copied character by character into the label's
        // string.
        text->text.assign(count.begin(), count.end());
    }
}

void HeldGunDisplay::Show(bool gunInHand) {
    for (platform::Ref<platform::GameObject>* part : {&crosshair, &ammoPanel}) {
        platform::GameObject* object = part->get();
        // Acts only on a change, so SetActive is not called every frame.
        if (object && object->activeSelf() != gunInHand) object->SetActive(gunInHand);
    }
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::HeldGunDisplay)
