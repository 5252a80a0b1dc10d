#pragma once

#include "missions/level_manager.h"

namespace game {

// Reach every destination marker in turn: the level is won when the last one is reached.
class ReachDestinationLevelManager : public LevelManager {
  public:
    void Initialize() override;
    void OnDestinationReached() override;

  private:
    // A level authored without markers can never be won; it is reported once and stays playable.
    bool HasMarkers() const;
};

}  // namespace game
