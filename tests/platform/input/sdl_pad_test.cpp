// The window's pad input through SDL's own game-controller layer, with a virtual pad SDL makes (no device
// needed): plugged in, a button and a stick read in our layout, pulled out.
#include "platform/input/raw_input_event.h"
#include "platform/input/sdl_input_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

std::vector<RawInputEvent> Pump(SdlInputBackend& backend) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) backend.HandleEvent(e);
    std::vector<RawInputEvent> out;
    backend.Drain(out);
    return out;
}

const RawInputEvent* FindType(const std::vector<RawInputEvent>& events, RawInputEvent::Type type) {
    for (const auto& e : events) {
        if (e.type == type) return &e;
    }
    return nullptr;
}

TEST(SdlGamepad, AVirtualPadPlugsInPressesPushesAndIsPulledOut) {
    SdlInputBackend backend;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "SDL has no game-controller support here";
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    std::vector<RawInputEvent> events = Pump(backend);
    EXPECT_NE(FindType(events, RawInputEvent::Type::PadConnected), nullptr);

    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // SDL's up is negative
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    events = Pump(backend);
    const RawInputEvent* down = FindType(events, RawInputEvent::Type::PadButtonDown);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->padButton, PadButton::A);
    bool up = false, trigger = false;
    for (const auto& e : events) {
        if (e.type != RawInputEvent::Type::PadAxisMoved) continue;
        if (e.padAxis == PadAxis::LeftY) up = e.value > 0.99f;
        if (e.padAxis == PadAxis::RightTrigger) trigger = e.value > 0.99f;
    }
    EXPECT_TRUE(up) << "pushed up reads +1";
    EXPECT_TRUE(trigger);

    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    events = Pump(backend);
    EXPECT_NE(FindType(events, RawInputEvent::Type::PadDisconnected), nullptr);
}

}  // namespace
}  // namespace platform
