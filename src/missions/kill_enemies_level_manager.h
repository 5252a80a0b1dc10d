#pragma once

#include "missions/level_manager.h"

#include <vector>

namespace game {

// Clear waves of enemies: marker 0 brings out wave 0 (the player on foot); each wave gives way to the next
// on the kill that reaches the running total of the waves so far; the kill that reaches the total of all
// waves wins the level.
class KillEnemiesLevelManager : public LevelManager {
  public:
    // A wave's enemies are the direct children of its object; every wave starts inactive.
    std::vector<platform::Ref<platform::GameObject>> enemyWaves;
    // Entry i is the number of enemies of waves 0 .. i, counted when the level starts: enemies added to a
    // wave later do not move the thresholds. Built by Initialize; the scene leaves it empty.
    std::vector<int> enemiesToKillForNextWave;
    int currentWave = 0;
    int enemiesKilled = 0;  // every OnTargetDied counts, wherever it is

    // A level of more waves than this is a content mistake (a list pasted twice, a generator gone wrong).
    static constexpr long long kMaxWaves = 64;

    void Initialize() override;
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void OnDestinationReached() override;
    void OnTargetDied();

    void Describe(platform::Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

  private:
    // Hides every wave and shows the one at currentWave.
    void EnableNextWave();
};

}  // namespace game
