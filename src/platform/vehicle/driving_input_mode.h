#pragma once

#include "platform/scene/engine_service.h"

namespace platform {

class Engine;

// How a player drives on a touch screen. The desktop keys drive in every mode.
enum class DrivingInputMode {
    Buttons = 0,        // on-screen pedals, left/right buttons and a handbrake
    Tilt = 1,           // the device's tilt steers; on-screen pedals
    SteeringWheel = 2,  // an on-screen wheel turned by a finger; on-screen pedals
};

// The vehicle package's settings: the global driving input mode, kept for the whole run (scene loads do not
// reset it). An engine service; the static calls act on the current engine. Starts on the buttons.
class DrivingSettings : public EngineService {
  public:
    static constexpr int kModeCount = 3;

    explicit DrivingSettings(Engine&) {}

    // Values outside the enumeration are refused (logged) and leave the mode as it was.
    static void SetInputMode(DrivingInputMode mode);
    static DrivingInputMode GetInputMode();

    void SetMode(DrivingInputMode mode);
    DrivingInputMode mode() const { return mode_; }

  private:
    DrivingInputMode mode_ = DrivingInputMode::Buttons;
};

}  // namespace platform
