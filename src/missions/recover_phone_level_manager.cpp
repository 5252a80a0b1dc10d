/*
 * Adds two enemy groups to the base's walk through the markers. Reaching the second marker
 * switches on the first group, and deaths heard on the event bus are counted until the second
 * group is due. The two triggers are independent: kills count from the moment of subscribing,
 * whether or not the first group is out.
 */
#include "missions/recover_phone_level_manager.h"

#include "core/event_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

namespace {
constexpr int kFirstGroupMarker = 1;
constexpr int kKillsForSecondGroup = 2;
}  // namespace

void RecoverPhoneLevelManager::Initialize() {
    LevelManager::Initialize();
    if (destinations.empty())
        ReportContentError("RecoverPhoneLevelManager", "the level has no destinations; it cannot be won");
    if (!enemiesWave1) ReportContentError("RecoverPhoneLevelManager", "the level has no enemiesWave1");
    if (!enemiesWave2) ReportContentError("RecoverPhoneLevelManager", "the level has no enemiesWave2");
}

void RecoverPhoneLevelManager::SubscribeToEvents() {
    LevelManager::SubscribeToEvents();
    // A scene without a bus still runs the marker part; only the kill count, and with it the
    // second group, stays still.
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnTargetDied.Add(this, &RecoverPhoneLevelManager::OnTargetDied);
}

void RecoverPhoneLevelManager::UnsubscribeToEvents() {
    LevelManager::UnsubscribeToEvents();
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnTargetDied.Remove(this, &RecoverPhoneLevelManager::OnTargetDied);
}

void RecoverPhoneLevelManager::OnDestinationReached() {
    // The count runs one ahead of the marker being touched: with marker index 1 showing, two have
    // been shown, so the test is against 2.
    if (currentDestination == kFirstGroupMarker + 1) {
        TakePlayerOutOfCar();
        if (platform::GameObject* group = enemiesWave1.get()) group->SetActive(true);
    }
    // Without markers every count is "past the last one"; a stray destination elsewhere must not win it.
    if (!destinations.empty() && currentDestination >= static_cast<int>(destinations.size()))
        OnLevelComplete();
    // Called last so that the tests above see the count as it stood at the touch, before the base
    // can show another marker.
    LevelManager::OnDestinationReached();
}

void RecoverPhoneLevelManager::OnTargetDied() {
    enemiesKilled += 1;
    // Equality rather than "at least" makes this fire on the second kill alone; a third one leaves
    // the group as it is.
    if (enemiesKilled == kKillsForSecondGroup) {
        if (platform::GameObject* group = enemiesWave2.get()) group->SetActive(true);
    }
}

void RecoverPhoneLevelManager::Describe(platform::Fields& f) {
    LevelManager::Describe(f);
    f("enemiesWave1", enemiesWave1);
    f("enemiesWave2", enemiesWave2);
    f("enemiesKilled", enemiesKilled);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::RecoverPhoneLevelManager)
