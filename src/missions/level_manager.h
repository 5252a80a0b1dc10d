#pragma once

#include "core/instance_slot.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
}

namespace game {

// The base of every mission kind, one per level object. It puts the player at the level's start, shows the
// level's destination markers one at a time in visiting order, hands the instruction texts to the
// instructions panel one after another, and turns the outcome into the bus's OnLevelComplete or
// OnLevelFailed. It never decides by itself that a level is won or lost: the kinds do.
//
// The virtual operations below are the kinds' hooks, declared in the order the kinds know them; each one
// calls the others through the virtual slots, so a kind's replacement always runs.
class LevelManager : public platform::Behaviour {
  public:
    static inline InstanceSlot<LevelManager> instance{"LevelManager"};

    platform::Ref<platform::GameObject> playerStartPos;  // may be empty: the player stays where it is
    std::vector<std::u16string> instructions;
    int currentInstruction = 0;  // the next text to show
    // Each carries a trigger tagged "Destination"; the player's collision handler hides it when touched.
    std::vector<platform::Ref<platform::GameObject>> destinations;
    // Markers shown so far, which is also the index of the next one to show.
    int currentDestination = 0;
    bool exitCarOnLevelComplete = false;

  protected:
    // Runs the first time the level object is active, which is once per scene load.
    void Start() override;

  public:
    virtual void Initialize();
    virtual void SubscribeToEvents();
    virtual void UnsubscribeToEvents();

  protected:
    virtual void ShowNextInstruction();
    virtual void ShowNextDestination();

  public:
    virtual void CheckCompletion() {}
    virtual void OnLevelComplete();
    virtual void OnLevelFail(std::string message);
    virtual void OnDestinationReached();

    // True once this level has been won or lost; a level ends once, so later calls of OnLevelComplete or
    // OnLevelFail (a second delivery, a kill after the win) raise nothing.
    bool ended() const { return ended_; }

    void Describe(platform::Fields& f) override;

  private:
    void PlacePlayer();

    bool ended_ = false;

  protected:
    // Only the mission kinds are put on level objects.
    LevelManager() = default;
};

}  // namespace game
