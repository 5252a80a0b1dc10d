#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/layer_mask.h"

namespace game {

// A character's alert flag (civilians flee, police shoot while it is up) and the spreading of an alert to the
// characters around a dying one.
class AlertManager : public platform::Behaviour {
  public:
    static constexpr float kAlertRadius = 30;  // metres around a dying character

    platform::LayerMask NPCLayer;  // the layers searched for characters to alert
    bool isAlert = false;

    // Alerts every character with a shape within 30 m on NPCLayer, this one included.
    void AlertNearbyNPCs();

    void Describe(platform::Fields& f) override;
};

}  // namespace game
