#pragma once

#include "missions/level_manager.h"

namespace game {

// Recover a phone: walk the markers; marker 1 brings out the first group of enemies (the player on foot),
// the second kill the second group; reaching the last marker (the phone) wins the level.
class RecoverPhoneLevelManager : public LevelManager {
  public:
    platform::Ref<platform::GameObject> enemiesWave1;  // inactive until marker 1 is reached
    platform::Ref<platform::GameObject> enemiesWave2;  // inactive until the second kill
    int enemiesKilled = 0;                             // every OnTargetDied counts, wherever it is

    void Initialize() override;
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void OnDestinationReached() override;
    void OnTargetDied();

    void Describe(platform::Fields& f) override;
};

}  // namespace game
