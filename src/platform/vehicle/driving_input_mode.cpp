/*
 * Keeps one input mode per engine service; the static calls reach the current engine's, and writes
 * go through the range check in SetMode.
 */
#include "platform/vehicle/driving_input_mode.h"

#include "platform/log/log.h"
#include "platform/scene/engine.h"

namespace platform {

void DrivingSettings::SetMode(DrivingInputMode mode) {
    const int index = static_cast<int>(mode);
    // A cast integer can lie outside the named modes: 3 fails here, as 3 >= kModeCount.
    if (index < 0 || index >= kModeCount) {
        Log::Warning("driving input mode {} is outside 0..{}; the mode stays {}", index, kModeCount - 1,
                     static_cast<int>(mode_));
        return;
    }
    mode_ = mode;
}

void DrivingSettings::SetInputMode(DrivingInputMode mode) {
    Engine::Current().Service<DrivingSettings>().SetMode(mode);
}

DrivingInputMode DrivingSettings::GetInputMode() {
    return Engine::Current().Service<DrivingSettings>().mode();
}

}  // namespace platform
