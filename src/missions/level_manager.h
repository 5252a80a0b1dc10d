#pragma once

#include "core/instance_slot.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <string>
#include <string_view>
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

  protected:
    // Puts the player's object on a start marker: its world position, and the marker's own (local)
    // rotation.
    void PlacePlayerAt(platform::GameObject* marker);
    // Leaves the car the player drives, if any: the on-foot parts of a level (enemies, a phone) want the
    // player standing.
    void TakePlayerOutOfCar();
    // ControllerSwitch.ExitCar whether or not the player drives: an on-foot player is put down beside the
    // last car again, which is harmless.
    void ExitCar();
    // A level authored without a part its kind needs: logged as an error naming the level object, once
    // (it is called from Initialize, which runs once per scene load).
    void ReportContentError(std::string_view kind, std::string_view problem) const;

  private:
    // The player's death raises OnLevelFailed without going through the level. The level keeps its
    // listeners (the scene reloads shortly), but it must not win after that: a last kill landing while the
    // death panel shows would otherwise store the next level for a player who lost.
    void OnAnyLevelFailed(std::string message);

    bool ended_ = false;

  protected:
    // Only the mission kinds are put on level objects.
    LevelManager() = default;
};

}  // namespace game
