#pragma once

#include "core/instance_slot.h"
#include "core/player_car_source.h"
#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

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
    // Where the player is put down on leaving, in the car's own frame (x to its right, z ahead): beside the
    // driver's door, or the first free one of the other side, behind and in front of it (see DropPoint).
    platform::Vector3 dropPosition{-1.5f, 0, 0};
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
    static constexpr float kDropGirth = 0.45f;  // metres: the player's capsule and a little room
    // Metres kept from the car's body: near enough that the car's entry volume offers it again at once.
    static constexpr float kDropRoom = 0.15f;
    static constexpr float kDropGroundReach = 1.2f;  // metres up or down a kerb the spot may be moved to

    platform::Vector3 DropPoint(const platform::GameObject& car) const;
    platform::Vector3 OnGround(platform::Vector3 at, const platform::GameObject& car) const;
    bool DropSpotFree(const platform::Vector3& at, const platform::GameObject& car) const;
};

}  // namespace game
