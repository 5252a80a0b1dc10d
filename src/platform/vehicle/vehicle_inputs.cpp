/*
 * Turns keys, two on/off pedals or a gamepad into one set of driving inputs. The key path reduces
 * pairs of keys to flags and hands them to the shared pedal logic, while the pad path makes the
 * same choice with analogue amounts. Both pick between brake and throttle from the signed speed
 * passed in, and nothing is kept between calls.
 */
#include "platform/vehicle/vehicle_inputs.h"

#include "platform/input/gamepad.h"
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Below this (km/h) the pedal that opposes the motion drives instead of braking.
constexpr float kPedalSwapSpeed = 2;

// The finite test has to come first: std::clamp would hand a NaN straight back.
float Clamp(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

}  // namespace

VehicleInputs VehicleInputs::Clamped() const {
    return {Clamp(throttle, -1, 1), Clamp(brake, 0, 1), Clamp(steer, -1, 1), handbrake};
}

VehicleInputs VehicleInputs::FromKeys(const Input& input, float speedKmh) {
    const bool forward = input.GetKey(Key::W) || input.GetKey(Key::UpArrow);
    const bool back = input.GetKey(Key::S) || input.GetKey(Key::DownArrow);
    const bool left = input.GetKey(Key::A) || input.GetKey(Key::LeftArrow);
    const bool right = input.GetKey(Key::D) || input.GetKey(Key::RightArrow);
    // Left and right held together cancel to 0.
    const float steer = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    return FromPedals(forward, back, steer, input.GetKey(Key::Space), speedKmh);
}

VehicleInputs VehicleInputs::FromPedals(bool forward, bool back, float steer, bool handbrake,
                                        float speedKmh) {
    VehicleInputs in;
    // Both pedals at once give neither throttle nor brake. Forward alone at -10 km/h brakes; at -1
    // km/h it already drives.
    if (forward && !back) {
        if (speedKmh < -kPedalSwapSpeed)
            in.brake = 1;
        else
            in.throttle = 1;
    } else if (back && !forward) {
        if (speedKmh > kPedalSwapSpeed)
            in.brake = 1;
        else
            in.throttle = -1;
    }
    in.steer = Clamp(steer, -1, 1);
    in.handbrake = handbrake;
    return in;
}

VehicleInputs VehicleInputs::FromPad(const Gamepad& pad, float speedKmh) {
    VehicleInputs in;
    const float gas = Clamp(pad.rightTrigger(), 0, 1);
    const float back = Clamp(pad.leftTrigger(), 0, 1);
    // The deeper trigger wins outright: 0.8 against 0.3 at 20 km/h gives throttle 0.8 and no
    // brake. Equal triggers leave the car coasting.
    if (gas > back) {
        if (speedKmh < -kPedalSwapSpeed)
            in.brake = gas;
        else
            in.throttle = gas;
    } else if (back > gas) {
        if (speedKmh > kPedalSwapSpeed)
            in.brake = back;
        else
            in.throttle = -back;
    }
    in.steer = Clamp(pad.leftStick().x, -1, 1);
    in.handbrake = pad.GetButton(PadButton::B);
    return in;
}

}  // namespace platform
