/*
 * Wins a level by counting cash pickups reported on the event bus, from zero at Initialize up to
 * the required number.
 */
#include "missions/kill_people_level_manager.h"

#include "core/event_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace game {

void KillPeopleLevelManager::Initialize() {
    LevelManager::Initialize();
    currentCash = 0;
    if (cashToCollect <= 0)
        ReportContentError("KillPeopleLevelManager", "cashToCollect is not positive; the first pickup wins");
}

void KillPeopleLevelManager::SubscribeToEvents() {
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnCashCollected.Add(this, &KillPeopleLevelManager::CheckCompletion);
}

// The base's OnLevelComplete calls this override, which ends the counting once the level is won.
void KillPeopleLevelManager::UnsubscribeToEvents() {
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnCashCollected.Remove(this, &KillPeopleLevelManager::CheckCompletion);
}

void KillPeopleLevelManager::CheckCompletion() {
    currentCash += 1;
    // With cashToCollect at 3 the third pickup wins; at 0 or below the first one does, because the
    // test runs only after a pickup.
    if (currentCash >= static_cast<float>(cashToCollect)) OnLevelComplete();
}

void KillPeopleLevelManager::Describe(platform::Fields& f) {
    LevelManager::Describe(f);
    f("cashToCollect", cashToCollect);
    f("currentCash", currentCash);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::KillPeopleLevelManager)
