#pragma once

namespace platform {

class Gamepad;
class Input;

// What a driver asks of a car for one frame.
struct VehicleInputs {
    float throttle = 0;  // -1..1; negative drives backwards
    float brake = 0;     // 0..1
    float steer = 0;     // -1..1; positive turns right
    bool handbrake = false;

    // The same inputs with every value finite and inside its range.
    VehicleInputs Clamped() const;
    // The desktop keys: W/Up drives forward, S/Down brakes while the car still rolls forward faster than a
    // walk and reverses once it has (W brakes a car rolling backwards the same way), A/D or Left/Right
    // steer, Space pulls the handbrake. `speedKmh` is the car's signed forward speed.
    static VehicleInputs FromKeys(const Input& input, float speedKmh);
    // Two pedals as the keys work them: `forward` drives forward (braking a car that rolls backwards),
    // `back` brakes a car rolling forwards and then reverses; `steer` -1..1.
    static VehicleInputs FromPedals(bool forward, bool back, float steer, bool handbrake, float speedKmh);
    // A pad: the right trigger is the accelerator and the left one the brake (which reverses once the car
    // has stopped, as S does), each as far as it is pressed; the left stick steers, B is the handbrake.
    static VehicleInputs FromPad(const Gamepad& pad, float speedKmh);
};

}  // namespace platform
