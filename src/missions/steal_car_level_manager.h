#pragma once

#include "missions/level_manager.h"

namespace game {

// Steal a car: walk the markers; at marker 1 a group of enemies comes out and the player is put on foot to
// face them; the second kill brings the next instruction; the level is won when the car tagged
// "CarToReturn" is driven into the delivery point (ReturnCarDestination), and the player gets out.
class StealCarLevelManager : public LevelManager {
  public:
    platform::Ref<platform::GameObject> enemiesParent;  // inactive until marker 1 is reached
    int enemiesKilled = 0;                              // every OnTargetDied counts, wherever it is

    void Initialize() override;
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void OnDestinationReached() override;
    void OnLevelComplete() override;
    void OnTargetDied();

    void Describe(platform::Fields& f) override;
};

}  // namespace game
