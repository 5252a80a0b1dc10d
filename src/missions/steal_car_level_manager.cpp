/*
 * Adds an enemy encounter and a kill-driven instruction to the base's walk through the markers.
 * Reaching the second marker puts the player on foot and shows the enemies; deaths from the event
 * bus are counted separately. Nothing here decides the win: OnLevelComplete is called from outside
 * and only adds the exit from the car.
 */
#include "missions/steal_car_level_manager.h"

#include "core/event_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

namespace {
constexpr int kEnemiesMarker = 1;  // reaching this marker brings the enemies out
constexpr int kKillsForNextText = 2;
}  // namespace

void StealCarLevelManager::Initialize() {
    LevelManager::Initialize();
    if (!enemiesParent) ReportContentError("StealCarLevelManager", "the level has no enemiesParent to show");
    // With no marker or just one, index 1 is never reached and the enemies would stay hidden.
    if (static_cast<int>(destinations.size()) <= kEnemiesMarker)
        ReportContentError("StealCarLevelManager", "the level needs at least two destinations");
}

void StealCarLevelManager::SubscribeToEvents() {
    LevelManager::SubscribeToEvents();
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnTargetDied.Add(this, &StealCarLevelManager::OnTargetDied);
}

void StealCarLevelManager::UnsubscribeToEvents() {
    LevelManager::UnsubscribeToEvents();
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnTargetDied.Remove(this, &StealCarLevelManager::OnTargetDied);
}

void StealCarLevelManager::OnDestinationReached() {
    // Two markers have been shown by the time index 1 is touched, hence the + 1. This runs ahead
    // of the base call, which may move the count on.
    if (currentDestination == kEnemiesMarker + 1) {
        TakePlayerOutOfCar();
        if (platform::GameObject* enemies = enemiesParent.get()) enemies->SetActive(true);
    }
    LevelManager::OnDestinationReached();
}

void StealCarLevelManager::OnTargetDied() {
    enemiesKilled += 1;
    // Exactly the second kill, so later ones do not push further texts.
    if (enemiesKilled == kKillsForNextText) ShowNextInstruction();
}

void StealCarLevelManager::OnLevelComplete() {
    // Must precede the base call, which ends the level; otherwise ExitCar could run again on a
    // repeated completion.
    if (ended()) return;
    LevelManager::OnLevelComplete();
    ExitCar();
}

void StealCarLevelManager::Describe(platform::Fields& f) {
    LevelManager::Describe(f);
    f("enemiesParent", enemiesParent);
    f("enemiesKilled", enemiesKilled);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::StealCarLevelManager)
