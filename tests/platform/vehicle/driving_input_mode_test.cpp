/*
 * Checks through the static DrivingSettings calls that a valid input mode is stored and an invalid
 * one leaves the current mode alone and logs.
 */
#include "platform/vehicle/driving_input_mode.h"
#include "platform/log/log_capture.h"
#include "platform/scene/engine.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DrivingSettings, StartsOnButtonsAndKeepsEachModeSet) {
    Engine engine;
    EXPECT_EQ(DrivingSettings::GetInputMode(), DrivingInputMode::Buttons);
    // Buttons comes last, so the default is also set from another mode.
    for (DrivingInputMode mode :
         {DrivingInputMode::Tilt, DrivingInputMode::SteeringWheel, DrivingInputMode::Buttons}) {
        DrivingSettings::SetInputMode(mode);
        EXPECT_EQ(DrivingSettings::GetInputMode(), mode);
    }
}

TEST(DrivingSettings, ValuesOutsideTheModesAreRefusedAndReported) {
    Engine engine;
    // Not the default, so a refusal that fell back to Buttons would fail below.
    DrivingSettings::SetInputMode(DrivingInputMode::SteeringWheel);
    // Drains earlier entries; the final count of three then means one per bad value.
    LogCapture::Get().TakeNew();
    for (int bad : {-1, 3, 1000}) {
        DrivingSettings::SetInputMode(static_cast<DrivingInputMode>(bad));
        EXPECT_EQ(DrivingSettings::GetInputMode(), DrivingInputMode::SteeringWheel) << bad;
    }
    EXPECT_EQ(LogCapture::Get().TakeNew().size(), 3u);
}

}  // namespace
}  // namespace platform
