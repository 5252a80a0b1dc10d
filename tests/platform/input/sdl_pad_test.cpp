// The window's pad input through SDL's own game-controller layer, with a virtual pad SDL makes (no device
// needed): plugged in, a button and a stick read in our layout, pulled out; rumble asked through SDL reaches
// the pad's motors, and a pad that cannot rumble is said so once.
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

struct Motors {
    int calls = 0;
    Uint16 low = 0, high = 0;
};

int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* motors = static_cast<Motors*>(userdata);
    ++motors->calls;
    motors->low = low;
    motors->high = high;
    return 0;
}

TEST(SdlGamepad, RumbleReachesThePadsMotorsAndAPadWithoutThemIsAskedOnce) {
    SdlInputBackend backend;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "SDL has no game-controller support here";
    // A pad with motors: SDL passes our strengths to them.
    Motors motors;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "rumble test pad";
    desc.userdata = &motors;
    desc.Rumble = RecordRumble;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    Pump(backend);
    EXPECT_TRUE(backend.Rumble(RumbleRequest{0.5f, 1.0f, 0.2f}));
    EXPECT_EQ(motors.calls, 1);
    EXPECT_EQ(motors.low, 32768);
    EXPECT_EQ(motors.high, 65535);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    Pump(backend);
    EXPECT_FALSE(backend.Rumble(RumbleRequest{1, 1, 0.1f})) << "no pad plays";

    // SDL's plain virtual pad has no motors: SDL answers that it cannot, and it is not asked again.
    const int plain = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(plain, 0) << SDL_GetError();
    Pump(backend);
    EXPECT_FALSE(backend.Rumble(RumbleRequest{1, 1, 0.1f}));
    EXPECT_FALSE(backend.Rumble(RumbleRequest{1, 1, 0.1f}));
    SDL_JoystickDetachVirtual(plain);
    Pump(backend);
}

}  // namespace
}  // namespace platform
