#pragma once

#include "core/instance_slot.h"
#include "core/player_car_source.h"
#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {
class ChaseCamera;
class Collider;
class GameObject;
class VehicleController;
}  // namespace platform

namespace game {

// Switches the player between on foot (the character, its camera and touch controls) and driving a car (the
// car's controller, the chase camera and the driving controls), shows the enter and exit buttons, hands the
// car to the player or takes it back, and tells the culling volume what to follow. One per play scene.
class ControllerSwitch : public PlayerCarSource {
  public:
    static inline InstanceSlot<ControllerSwitch> instance{"ControllerSwitch"};

    platform::Ref<platform::GameObject> enterCarBtn;
    platform::Ref<platform::GameObject> exitCarBtn;
    platform::Ref<platform::GameObject> playerCamera;  // the on-foot camera rig
    platform::Ref<platform::GameObject> tpsCanvas;     // the on-foot controls and HUD
    platform::Ref<platform::GameObject> player;        // found on the first frame
    platform::Ref<platform::VehicleController> currentCar;
    platform::Ref<platform::ChaseCamera> vehicleCamera;
    platform::Ref<platform::GameObject> vehicleCanvas;  // the driving controls
    // Where the player is put down on leaving, from the car's position in world axes (not turned with the
    // car).
    platform::Vector3 dropPosition{-2, 0, 0};
    bool inCar = false;

    void Awake() override;
    platform::GameObject* PlayerCar() const override;
    void Start() override;

    void SwitchToTPS();
    void SwitchToCar(platform::VehicleController& car);
    void EnterCar();
    void ExitCar();

    void Describe(platform::Fields& f) override;

  private:
    void FindPlayer();
    void SubscribeToEvents();
    void Follow(platform::GameObject& target);
    platform::Vector3 DropPoint(const platform::GameObject& car) const;

    mutable std::vector<platform::Collider*> dropScratch_;
};

}  // namespace game
