/*
 * Runs a level in which kills must reach a set number while the player is given one particular
 * weapon. Marker events switch the weapon and hide the selection button, kill events count
 * targetsToKill down, and completion shows the button again. Both kinds of event arrive through
 * the bus: the base subscribes to the markers and this class adds the kills.
 */
#include "missions/kill_with_bat_level_manager.h"

#include "core/event_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "player/player_health.h"
#include "weapons/weapon_class_manager.h"

namespace game {

namespace {

// Prefers the weapon manager on the player's own object and falls back to the registered instance
// when there is no player or the player lacks one. The result can still be null.
WeaponClassManager* PlayersWeapons() {
    if (PlayerHealth* player = PlayerHealth::instance.TryGet()) {
        if (auto* weapons = player->gameObject().GetComponent<WeaponClassManager>()) return weapons;
    }
    return WeaponClassManager::instance.TryGet();
}

}  // namespace

void KillWithBatLevelManager::Initialize() {
    LevelManager::Initialize();
    if (targetsToKill <= 0)
        ReportContentError("KillWithBatLevelManager", "targetsToKill is not positive; the first kill wins");
    if (!weaponsButton)
        ReportContentError("KillWithBatLevelManager", "the level has no weaponsButton to hide");
    // A bad index is only reported, not corrected: OnDestinationReached passes it on as authored.
    // Without a weapon manager there is no list to check against.
    if (WeaponClassManager* weapons = PlayersWeapons()) {
        if (weaponIndex < 0 || weaponIndex >= static_cast<int>(weapons->weapons.size()))
            ReportContentError("KillWithBatLevelManager", "weaponIndex is not in the player's weapon list");
    }
}

void KillWithBatLevelManager::SubscribeToEvents() {
    LevelManager::SubscribeToEvents();
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnTargetDied.Add(this, &KillWithBatLevelManager::OnTargetDied);
}

void KillWithBatLevelManager::UnsubscribeToEvents() {
    LevelManager::UnsubscribeToEvents();
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnTargetDied.Remove(this, &KillWithBatLevelManager::OnTargetDied);
}

void KillWithBatLevelManager::OnDestinationReached() {
    ShowNextDestination();
    ShowNextInstruction();
    if (WeaponClassManager* weapons = PlayersWeapons()) weapons->ChangeWeapon(weaponIndex);
    if (platform::GameObject* button = weaponsButton.get()) button->SetActive(false);
}

void KillWithBatLevelManager::OnTargetDied() {
    // Counts down in the authored field itself: from 2, the first kill leaves 1 and the second
    // leaves 0 and wins.
    targetsToKill -= 1;
    // At or below zero rather than exactly zero: a level authored with no targets still ends on a kill.
    if (targetsToKill <= 0) OnLevelComplete();
}

void KillWithBatLevelManager::OnLevelComplete() {
    // Has to come before the base call, which marks the level as ended. It also keeps a kill after
    // a loss from bringing the button back.
    if (ended()) return;
    LevelManager::OnLevelComplete();
    if (platform::GameObject* button = weaponsButton.get()) button->SetActive(true);
}

void KillWithBatLevelManager::Describe(platform::Fields& f) {
    LevelManager::Describe(f);
    f("targetsToKill", targetsToKill);
    f("weaponsButton", weaponsButton);
    f("weaponIndex", weaponIndex);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::KillWithBatLevelManager)
