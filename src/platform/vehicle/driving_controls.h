#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/vehicle/driving_input_mode.h"

namespace platform {

class DrivingPedal;
class GameObject;
class SteeringWheel;
class VehicleController;

// The touch driving controls on the driving canvas, in the global input mode (DrivingSettings): the
// accelerator, brake and handbrake in every mode, and for steering the left/right buttons (Buttons), the
// device's tilt (Tilt) or the on-screen wheel (SteeringWheel). Each mode's steering group is shown only in
// its mode. The brake works as the S key does: it brakes a car rolling forwards and then reverses.
//
// They drive `car` (the game hands over the car the player gets into) while it is controllable and takes
// the player's inputs; the desktop keys still drive it on top, in every mode (the controller mixes them).
class DrivingControls : public Behaviour {
  public:
    Ref<VehicleController> car;
    Ref<DrivingPedal> accelerator;
    Ref<DrivingPedal> brake;
    Ref<DrivingPedal> handbrake;
    Ref<DrivingPedal> steerLeft;
    Ref<DrivingPedal> steerRight;
    Ref<SteeringWheel> wheel;
    Ref<GameObject> buttonsGroup;                       // the left/right buttons
    Ref<GameObject> tiltGroup;                          // the tilt hint
    Ref<GameObject> wheelGroup;                         // the steering wheel
    DrivingInputMode mode = DrivingInputMode::Buttons;  // the mode shown (run time)
    float steer = 0;                                    // the steering asked for at the last frame, -1..1

    void Describe(Fields& f) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ShowMode(DrivingInputMode shown);
    float Steering() const;
};

}  // namespace platform
