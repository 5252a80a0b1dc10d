#pragma once

#include "core/instance_slot.h"
#include "platform/events/event.h"
#include "platform/scene/behaviour.h"

namespace game {

// The game's event board: the on-screen controls, the player's state machines, the weapons, the characters,
// the missions, the cash store and the HUD talk through these events without holding references to one
// another. One per play scene; everyone reaches it through `instance`.
class EventManager : public platform::Behaviour {
  public:
    static inline InstanceSlot<EventManager> instance{"EventManager"};

    platform::Event OnShootButtonDown{"OnShootButtonDown", kChannel};
    platform::Event OnShootButtonUp{"OnShootButtonUp", kChannel};
    platform::Event OnReloadWeapon{"OnReloadWeapon", kChannel};
    platform::IntEvent OnSwapWeapon{"OnSwapWeapon", kChannel};  // index in the player's weapon list
    platform::Event OnJump{"OnJump", kChannel};
    platform::Event OnAim{"OnAim", kChannel};
    platform::Event OnHip{"OnHip", kChannel};
    platform::Event OnEnterCar{"OnEnterCar", kChannel};
    platform::Event OnExitCar{"OnExitCar", kChannel};
    platform::Event OnLevelComplete{"OnLevelComplete", kChannel};
    platform::StringEvent OnLevelFailed{"OnLevelFailed", kChannel};  // the failure message to show
    platform::Event OnLoadNextLevel{"OnLoadNextLevel", kChannel};
    platform::Event OnCashCollected{"OnCashCollected", kChannel};
    platform::IntEvent OnAddCash{"OnAddCash", kChannel};        // amount to add
    platform::IntEvent OnDeductCash{"OnDeductCash", kChannel};  // amount to take away
    platform::Event OnUpdateCashUI{"OnUpdateCashUI", kChannel};
    platform::Event OnPlayerHurt{"OnPlayerHurt", kChannel};
    platform::Event OnPlayerReachedDestination{"OnPlayerReachedDestination", kChannel};
    platform::Event OnStartChase{"OnStartChase", kChannel};
    platform::Event OnTargetDied{"OnTargetDied", kChannel};
    platform::Event OnTriggerSlowmo{"OnTriggerSlowmo", kChannel};

    // The trace channel of these events (the scenario runner's {"trace": "bus"}).
    static constexpr const char* kChannel = "bus";

  protected:
    // Written at creation, before any behaviour of the scene has its first frame; the newest board wins.
    void Awake() override { instance.Overwrite(this); }
};

}  // namespace game
