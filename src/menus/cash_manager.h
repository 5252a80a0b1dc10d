#pragma once

#include "core/instance_slot.h"
#include "platform/scene/behaviour.h"

namespace game {

// Turns the bus's cash events into writes of the saved balance, then tells the HUD to redraw.
class CashManager : public platform::Behaviour {
  public:
    static inline InstanceSlot<CashManager> instance{"CashManager"};

    // "Cash" = stored balance + amount, then OnUpdateCashUI.
    void AddCash(int amount);
    // "Cash" = stored balance - amount (no floor at zero), then OnUpdateCashUI.
    void DeductCash(int amount);
    // Listens to OnAddCash and OnDeductCash, in that order; never withdrawn.
    void SubscribeToEvents();

    void Describe(platform::Fields& f) override;

  protected:
    void Awake() override { instance.Overwrite(this); }
    void Start() override { SubscribeToEvents(); }
};

}  // namespace game
