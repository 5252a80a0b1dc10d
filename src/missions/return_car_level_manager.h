#pragma once

#include "missions/level_manager.h"

namespace game {

// Bring a car back: the player starts at the level's own start marker and walks the markers; the level is
// won when the car tagged "CarToReturn" is driven into the delivery point (ReturnCarDestination), and the
// player gets out.
class ReturnCarLevelManager : public LevelManager {
  public:
    // This kind's own start marker, beside the base's. Both are described under the one content name, so
    // the scene's "playerStartPos" fills both and the player lands on the same marker either way.
    platform::Ref<platform::GameObject> playerStartPos;

    void Initialize() override;
    void OnLevelComplete() override;

    void Describe(platform::Fields& f) override;
};

}  // namespace game
