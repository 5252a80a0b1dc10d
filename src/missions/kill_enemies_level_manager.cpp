/*
 * Runs a level won by killing waves of enemies in list order. Initialize turns the waves' child
 * counts into running totals, the first marker brings out a wave, and each kill reported on the
 * event bus is compared with those totals to move currentWave on or to win. The totals must exist
 * before a kill arrives; the base's Start sees to that by initializing before it subscribes.
 */
#include "missions/kill_enemies_level_manager.h"

#include "core/event_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/count_limit.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

void KillEnemiesLevelManager::Initialize() {
    LevelManager::Initialize();
    currentWave = 0;
    enemiesToKillForNextWave.clear();
    enemiesToKillForNextWave.reserve(enemyWaves.size());
    int total = 0;
    // Waves with 3, 4 and 5 children give totals 3, 7 and 12. A wave without an object adds
    // nothing but still pushes an entry, so both lists share their indexes.
    for (platform::Ref<platform::GameObject>& wave : enemyWaves) {
        if (platform::GameObject* object = wave.get()) total += static_cast<int>(object->children().size());
        enemiesToKillForNextWave.push_back(total);
    }
    // Without waves there is nothing to count against: the kills of the scene's other characters must not
    // win the level, and it stays playable until the player leaves it.
    if (enemyWaves.empty()) ReportContentError("KillEnemiesLevelManager", "the level has no enemyWaves");
    if (destinations.empty())
        ReportContentError("KillEnemiesLevelManager",
                           "the level has no destination to bring the enemies out");
}

void KillEnemiesLevelManager::SubscribeToEvents() {
    LevelManager::SubscribeToEvents();
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnTargetDied.Add(this, &KillEnemiesLevelManager::OnTargetDied);
}

void KillEnemiesLevelManager::UnsubscribeToEvents() {
    LevelManager::UnsubscribeToEvents();
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnTargetDied.Remove(this, &KillEnemiesLevelManager::OnTargetDied);
}

void KillEnemiesLevelManager::OnDestinationReached() {
    // The base has already moved the index to 1 while marker 0 is on show, so 1 means marker 0 was
    // just reached. Test it before ShowNextDestination, which can move it on.
    if (currentDestination == 1) {
        TakePlayerOutOfCar();
        EnableNextWave();
    }
    ShowNextDestination();
    ShowNextInstruction();
}

void KillEnemiesLevelManager::OnTargetDied() {
    if (enemiesToKillForNextWave.empty()) return;
    enemiesKilled += 1;
    // Testing the grand total first keeps currentWave from passing the last index, so the lookup
    // below stays in range. With totals 3, 7 and 12, kills 3 and 7 change the wave and kill 12
    // wins.
    if (enemiesKilled >= enemiesToKillForNextWave.back()) {
        ShowNextInstruction();
        OnLevelComplete();
        return;
    }
    if (enemiesKilled >= enemiesToKillForNextWave[static_cast<size_t>(currentWave)]) {
        currentWave += 1;
        EnableNextWave();
    }
}

void KillEnemiesLevelManager::EnableNextWave() {
    for (platform::Ref<platform::GameObject>& wave : enemyWaves) {
        if (platform::GameObject* object = wave.get()) object->SetActive(false);
    }
    if (currentWave < 0 || currentWave >= static_cast<int>(enemyWaves.size())) return;
    if (platform::GameObject* object = enemyWaves[static_cast<size_t>(currentWave)].get())
        object->SetActive(true);
}

void KillEnemiesLevelManager::Describe(platform::Fields& f) {
    LevelManager::Describe(f);
    f("enemyWaves", enemyWaves);
    f("enemiesToKillForNextWave", enemiesToKillForNextWave);
    f("currentWave", currentWave);
    f("enemiesKilled", enemiesKilled);
}

bool KillEnemiesLevelManager::Validate(std::vector<std::string>& errors) const {
    const bool base = LevelManager::Validate(errors);  // nothing today; kept so a check added there holds
    // The limit check stands left of && so that it can add its error even when the base check
    // failed.
    return platform::CheckCountLimit(errors, "enemyWaves (waves listed)",
                                     static_cast<long long>(enemyWaves.size()), kMaxWaves) &&
           base;
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::KillEnemiesLevelManager)
