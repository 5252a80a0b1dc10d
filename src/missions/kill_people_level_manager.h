#pragma once

#include "missions/level_manager.h"

namespace game {

// Collect the cash of victims: every cash pickup counts one, whatever it gave, and `cashToCollect` pickups
// win the level. The kind ignores the markers' reaches (the first marker and text still show).
class KillPeopleLevelManager : public LevelManager {
  public:
    int cashToCollect = 0;
    float currentCash = 0;  // pickups so far

    void Initialize() override;
    // Replace the base's listeners rather than add to them: only pickups matter here.
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void CheckCompletion() override;

    void Describe(platform::Fields& f) override;
};

}  // namespace game
