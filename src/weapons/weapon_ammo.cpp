/*
 * Fills the magazine on Start and moves cartridges from the spares into it on Reload, which the R
 * key triggers directly.
 */
#include "weapons/weapon_ammo.h"

#include "platform/input/input.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"

namespace game {

void WeaponAmmo::Start() {
    currentAmmo = clipSize;
}

void WeaponAmmo::Update() {
    if (engine().Service<platform::Input>().GetKeyDown(platform::Key::R)) Reload();
}

// With clipSize 30 and 10 loaded, 40 spares become 30 loaded and 20 spare, 25 become 30 and 5, and
// 10 become 20 and 0. A full magazine leaves both counts as they were.
void WeaponAmmo::Reload() {
    const int c = clipSize, e = extraAmmo, m = currentAmmo;
    if (e >= c) {
        extraAmmo = e + m - c;
        currentAmmo = c;
    } else if (e <= 0) {
        return;
    } else if (e + m > c) {
        extraAmmo = e + m - c;
        currentAmmo = c;
    } else {
        extraAmmo = 0;
        currentAmmo = e + m;
    }
}

void WeaponAmmo::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("clipSize", clipSize);
    f("extraAmmo", extraAmmo);
    f("currentAmmo", currentAmmo);
    f("maginSound", maginSound);
    f("magOutSound", magOutSound);
    f("releaseSlideSound", releaseSlideSound);
    f.op("Reload", &WeaponAmmo::Reload);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::WeaponAmmo)
