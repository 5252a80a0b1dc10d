/*
 * Turns the touch pedals and the current steering source into one set of car inputs per frame.
 * Update follows the global input mode first, so the groups shown and the steering read agree,
 * then relaxes the wheel, stores the steering and sends everything to the car. A car that is
 * missing, not controllable or under an external controller gets nothing, though `steer` is still
 * refreshed.
 */
#include "platform/vehicle/driving_controls.h"

#include "platform/input/input.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/driving_pedal.h"
#include "platform/vehicle/steering_wheel.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_inputs.h"

namespace platform {
namespace {

// An unset pedal reference counts as not held, so a layout may leave one out.
bool Held(const Ref<DrivingPedal>& pedal) {
    const DrivingPedal* p = pedal.get();
    return p && p->pressed();
}

void Show(Ref<GameObject>& group, bool shown) {
    if (GameObject* g = group.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

}  // namespace

void DrivingControls::Describe(Fields& f) {
    Behaviour::Describe(f);
    f("car", car);
    f("accelerator", accelerator);
    f("brake", brake);
    f("handbrake", handbrake);
    f("steerLeft", steerLeft);
    f("steerRight", steerRight);
    f("wheel", wheel);
    f("buttonsGroup", buttonsGroup);
    f("tiltGroup", tiltGroup);
    f("wheelGroup", wheelGroup);
    f("mode", mode);
    f("steer", steer);
}

void DrivingControls::OnEnable() {
    ShowMode(DrivingSettings::GetInputMode());
}

// Hidden (the player got out): the car is left with no pedal pressed.
void DrivingControls::OnDisable() {
    steer = 0;
    // A car under an external controller is skipped, since zeroing its inputs here would overwrite
    // that driver's.
    if (VehicleController* c = car.get(); c && !c->externalController) c->SetInputs(0, 0, 0, false);
}

void DrivingControls::ShowMode(DrivingInputMode shown) {
    mode = shown;
    Show(buttonsGroup, shown == DrivingInputMode::Buttons);
    Show(tiltGroup, shown == DrivingInputMode::Tilt);
    Show(wheelGroup, shown == DrivingInputMode::SteeringWheel);
}

float DrivingControls::Steering() const {
    switch (mode) {
        case DrivingInputMode::Buttons:
            // Both buttons held cancel out: 1 - 1 = 0; right alone gives 1, left alone -1.
            return (Held(steerRight) ? 1.0f : 0.0f) - (Held(steerLeft) ? 1.0f : 0.0f);
        case DrivingInputMode::Tilt:
            return engine().Service<Input>().tilt();
        case DrivingInputMode::SteeringWheel:
            return wheel ? wheel->steer() : 0.0f;
    }
    return 0;
}

void DrivingControls::Update() {
    // The settings screen may change the mode at any time.
    if (const DrivingInputMode now = DrivingSettings::GetInputMode(); now != mode) ShowMode(now);
    // Runs before Steering() so that this frame reads the relaxed wheel, and on unscaled time so
    // that slow motion does not slow it.
    if (SteeringWheel* w = wheel.get()) w->Relax(engine().time().unscaledDeltaTime());
    steer = Steering();
    VehicleController* c = car.get();
    if (!c || !c->controllable || c->externalController) return;
    const VehicleInputs in =
        VehicleInputs::FromPedals(Held(accelerator), Held(brake), steer, Held(handbrake), c->speed());
    c->SetInputs(in.throttle, in.brake, in.steer, in.handbrake);
}

GRIDLOCK_REGISTER_COMPONENT(DrivingControls)

}  // namespace platform
