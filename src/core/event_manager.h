#pragma once

#include "core/instance_slot.h"
#include "platform/events/event.h"
#include "platform/scene/behaviour.h"

namespace game {

// The game's event board: the on-screen controls, the player's state machines, the weapons, the characters,
// the missions, the cash store and the HUD talk through these events without holding references to one
// another. One per play scene; everyone reaches it through `instance`.
// One bus event: its name is written once and is also the name the bus trace shows.
#define GRIDLOCK_BUS_EVENT(Type, Name) \
    Type Name {                        \
#Name, kChannel                \
    }

class EventManager : public platform::Behaviour {
  public:
    static inline InstanceSlot<EventManager> instance{"EventManager"};

    GRIDLOCK_BUS_EVENT(platform::Event, OnShootButtonDown);
    GRIDLOCK_BUS_EVENT(platform::Event, OnShootButtonUp);
    GRIDLOCK_BUS_EVENT(platform::Event, OnReloadWeapon);
    GRIDLOCK_BUS_EVENT(platform::IntEvent, OnSwapWeapon);  // index in the player's weapon list
    GRIDLOCK_BUS_EVENT(platform::Event, OnJump);
    GRIDLOCK_BUS_EVENT(platform::Event, OnAim);
    GRIDLOCK_BUS_EVENT(platform::Event, OnHip);
    GRIDLOCK_BUS_EVENT(platform::Event, OnEnterCar);
    GRIDLOCK_BUS_EVENT(platform::Event, OnExitCar);
    GRIDLOCK_BUS_EVENT(platform::Event, OnLevelComplete);
    GRIDLOCK_BUS_EVENT(platform::StringEvent, OnLevelFailed);  // the failure message to show
    GRIDLOCK_BUS_EVENT(platform::Event, OnLoadNextLevel);
    GRIDLOCK_BUS_EVENT(platform::Event, OnCashCollected);
    GRIDLOCK_BUS_EVENT(platform::IntEvent, OnAddCash);     // amount to add
    GRIDLOCK_BUS_EVENT(platform::IntEvent, OnDeductCash);  // amount to take away
    GRIDLOCK_BUS_EVENT(platform::Event, OnUpdateCashUI);
    GRIDLOCK_BUS_EVENT(platform::Event, OnPlayerHurt);
    GRIDLOCK_BUS_EVENT(platform::Event, OnPlayerReachedDestination);
    GRIDLOCK_BUS_EVENT(platform::Event, OnStartChase);
    GRIDLOCK_BUS_EVENT(platform::Event, OnTargetDied);
    GRIDLOCK_BUS_EVENT(platform::Event, OnTriggerSlowmo);

    // The trace channel of these events (the scenario runner's {"trace": "bus"}).
    static constexpr const char* kChannel = "bus";

  protected:
    // Written at creation, before any behaviour of the scene has its first frame; the newest board wins.
    void Awake() override { instance.Overwrite(this); }
};

}  // namespace game
