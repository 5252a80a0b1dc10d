#pragma once

#include "core/instance_slot.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {
class GameObject;
}

namespace game {

// Keeps the play scene's level objects in playing order and makes exactly one of them active: the one whose
// index is saved under "Level" when the scene starts, the next one after a win (in the same scene, without a
// reload), the same one again after a loss (by reloading the scene). One per play scene.
class LevelLoader : public platform::Behaviour {
  public:
    static inline InstanceSlot<LevelLoader> instance{"LevelLoader"};

    // Position in the list is the level index, from 0.
    std::vector<platform::Ref<platform::GameObject>> levels;
    int currentLevel = 0;

    // Saves and activates the next level; after the last one it does nothing (nothing stored, the last level
    // stays active). Called after a win, by name or through the bus's OnLoadNextLevel.
    void LoadNextLevel();
    // Loads the active scene again, which restarts the saved level.
    void ReloadCurrentLevel();
    // The level in play is the chain's last: winning it leads to no other.
    bool OnLastLevel() const { return currentLevel >= static_cast<int>(levels.size()) - 1; }

    void Describe(platform::Fields& f) override;

  protected:
    void Awake() override;
    void Start() override;

  private:
    // The saved index, brought into the list: a save from a longer chain of levels (or a damaged value) plays
    // the last level there is, a negative one the first. The stored value itself is left as it is, so a
    // later build with more levels still finds the player's progress.
    int SavedLevel() const;
    void LoadLevel(int index);
    void SubscribeToEvents();
};

}  // namespace game
