#pragma once

#include "missions/level_manager.h"

namespace game {

// Kill with an imposed weapon: every marker reached puts the weapon in the player's hand again and hides
// the weapon-selection button; `targetsToKill` kills win the level and bring the button back.
class KillWithBatLevelManager : public LevelManager {
  public:
    int targetsToKill = 0;  // kills still needed; counts down
    platform::Ref<platform::GameObject> weaponsButton;
    int weaponIndex = 0;  // in the player's weapon list: the weapon the mission imposes

    void Initialize() override;
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void OnLevelComplete() override;
    void OnDestinationReached() override;
    void OnTargetDied();

    void Describe(platform::Fields& f) override;
};

}  // namespace game
