/*
 * Turns SDL events into RawInputEvents, which wait in queued_ in arrival order until Drain hands
 * them over. HandleEvent sorts each event by type, has the lookup functions translate SDL codes,
 * and passes the result to one of the Push helpers; a code with no counterpart queues nothing.
 * Tilt skips the queue: only its latest value is kept, for tilt() to read. Pointer positions
 * depend on the window size at the moment they are queued, so SetWindowSize has to come before the
 * events it should apply to. Of all the open pads in pads_, just the one named by activePad_ feeds
 * the queue.
 */
#include "platform/input/sdl_input_backend.h"

#include "platform/log/log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {
namespace {

std::optional<Key> KeyFromScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_R:
            return Key::R;
        case SDL_SCANCODE_G:
            return Key::G;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        default:
            return std::nullopt;
    }
}

std::optional<Key> KeyFromMouseButton(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return Key::Mouse0;
        case SDL_BUTTON_RIGHT:
            return Key::Mouse1;
        case SDL_BUTTON_MIDDLE:
            return Key::Mouse2;
        default:
            return std::nullopt;
    }
}

std::optional<PadButton> PadButtonFromSdl(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

// SDL's sticks grow downwards; ours grow upwards like the on-screen stick.
std::optional<std::pair<PadAxis, float>> PadAxisFromSdl(uint8_t axis, int16_t raw) {
    // The raw range is lopsided, -32768 to 32767, so the lowest value divides to slightly below -1
    // and needs the clamp. A raw 16384 gives about 0.5.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return std::pair{PadAxis::LeftX, v};
        case SDL_CONTROLLER_AXIS_LEFTY:
            return std::pair{PadAxis::LeftY, -v};
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return std::pair{PadAxis::RightX, v};
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return std::pair{PadAxis::RightY, -v};
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // A trigger rests at 0 and has no negative side, so anything below 0 is cut off rather
            // than passed on.
            return std::pair{PadAxis::LeftTrigger, std::max(v, 0.0f)};
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return std::pair{PadAxis::RightTrigger, std::max(v, 0.0f)};
        default:
            return std::nullopt;
    }
}

}  // namespace

// Neither subsystem is required. Without game controllers the constructor logs a warning and goes
// on; without sensors it returns with sensor_ still null, which tilt() reports as no value.
SdlInputBackend::SdlInputBackend() {
    // Pads already plugged in arrive as "added" events once the subsystem is up.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning("input: no gamepads ({})", SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            sensor_ = SDL_SensorOpen(i);
            // The first accelerometer that opens is kept; one that fails to open leaves the loop
            // running to try the next.
            if (sensor_) break;
        }
    }
}

// Devices are closed before the subsystem they belong to is shut down, since the handles are not
// valid after it.
SdlInputBackend::~SdlInputBackend() {
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    for (const auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// No value means there is no accelerometer, while 0 can also mean that the sensor is open but has
// not reported yet.
std::optional<float> SdlInputBackend::tilt() const {
    if (!sensor_) return std::nullopt;
    return tilt_;
}

// Returning true means the event was consumed, not that something was queued: key repeats, mouse
// hover and input from a pad that is not playing are all swallowed this way.
bool SdlInputBackend::HandleEvent(const SDL_Event& event) {
    using T = RawInputEvent::Type;
    switch (event.type) {
        case SDL_SENSORUPDATE: {
            // Held sideways (landscape), gravity lies along the device's short x axis; turning the device
            // like a wheel swings it towards the long y axis.
            const float* g = event.sensor.data;
            // Taking the absolute value of x makes both landscape orientations read alike and
            // keeps the angle within -90 to 90. With kFullTilt at 30, a turn of 15 degrees gives
            // 0.5 and one of 45 is clamped to 1.
            const float degrees = std::atan2(g[1], std::abs(g[0])) * 57.29578f;
            tilt_ = std::clamp(degrees / kFullTilt, -1.0f, 1.0f);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL send further key-down events; dropping them leaves one KeyDown
            // per press.
            if (event.key.repeat) return true;
            auto key = KeyFromScancode(event.key.keysym.scancode);
            if (key) PushKey(event.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, *key);
            return key.has_value();
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch screens also send made-up mouse events; the finger events already cover them.
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            auto key = KeyFromMouseButton(event.button.button);
            if (!key) return false;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            PushKey(down ? T::KeyDown : T::KeyUp, *key);
            // The left button is reported twice, as the key Mouse0 and as finger 0. That id cannot
            // clash with a real touch because FingerFor counts from 1.
            if (*key == Key::Mouse0) {
                mouseDown_ = down;
                Push(down ? T::FingerDown : T::FingerUp, 0, static_cast<float>(event.button.x),
                     static_cast<float>(event.button.y));
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Motion counts as a finger move just while the left button is held, as a finger has
            // no hover.
            if (mouseDown_) {
                Push(T::FingerMove, 0, static_cast<float>(event.motion.x),
                     static_cast<float>(event.motion.y));
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = event.type == SDL_FINGERDOWN;
            // Only a touch-down may create an id. A move or lift of an unknown finger, such as one
            // still on the screen after focus loss cleared fingers_, returns -1 and is dropped.
            const int finger = FingerFor(event.tfinger.fingerId, down);
            if (finger < 0) return true;
            const T type = down ? T::FingerDown : event.type == SDL_FINGERUP ? T::FingerUp : T::FingerMove;
            // SDL gives touch positions as fractions of the window, unlike mouse positions. In a
            // 1920 by 1080 window, (0.25, 0.5) becomes (480, 540) before Push flips y.
            Push(type, finger, event.tfinger.x * static_cast<float>(width_),
                 event.tfinger.y * static_cast<float>(height_));
            // The id is freed after the lift is queued under it, and the next new touch may take
            // it again.
            if (event.type == SDL_FINGERUP) ReleaseFinger(event.tfinger.fingerId);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            PadAdded(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            PadRemoved(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (event.cbutton.which != activePad_) return true;
            if (auto button = PadButtonFromSdl(event.cbutton.button))
                PushPadButton(event.type == SDL_CONTROLLERBUTTONDOWN, *button);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (event.caxis.which != activePad_) return true;
            if (auto axis = PadAxisFromSdl(event.caxis.axis, event.caxis.value))
                PushPadAxis(axis->first, axis->second);
            return true;
        }
        case SDL_WINDOWEVENT:
            // A window that loses focus never sees the button go up: lift everything held.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The pad is let go first but stays active, so it plays on after focus returns
                // without a new PadConnected event.
                ReleasePad();
                // A cancel carries no real position: the zeros go through the flip in Push and
                // come out as (0, window height).
                if (mouseDown_) Push(T::FingerCancel, 0, 0, 0);
                mouseDown_ = false;
                for (const auto& [sdl, ours] : fingers_) Push(T::FingerCancel, ours, 0, 0);
                // With the mapping gone, later moves and lifts of these fingers are ignored until
                // they touch down again.
                fingers_.clear();
                // Key state is not tracked here, so each key gets a KeyUp whether or not it was
                // held.
                for (int k = 0; k < kKeyCount; ++k) PushKey(T::KeyUp, static_cast<Key>(k));
            }
            // Focus loss has been acted on, yet the result is false because a window event is not
            // input.
            return false;
        default:
            return false;
    }
}

// Appends to whatever the caller's list already holds, then empties the queue so that no event is
// delivered twice.
void SdlInputBackend::Drain(std::vector<RawInputEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

void SdlInputBackend::Push(RawInputEvent::Type type, int finger, float x, float yDown) {
    RawInputEvent e;
    e.type = type;
    e.fingerId = finger;
    // Flips SDL's top-left origin to bottom-left: with a height of 1080, a y of 100 from the top
    // becomes 980.
    e.position = Vector2(x, static_cast<float>(height_) - yDown);
    queued_.push_back(e);
}

void SdlInputBackend::PushKey(RawInputEvent::Type type, Key key) {
    RawInputEvent e;
    e.type = type;
    e.key = key;
    queued_.push_back(e);
}

int SdlInputBackend::FingerFor(int64_t sdlFinger, bool create) {
    for (const auto& [sdl, ours] : fingers_) {
        if (sdl == sdlFinger) return ours;
    }
    if (!create) return -1;
    // The lowest id not in use, from 1: ids stay small and get reused like a phone's.
    int id = 1;
    // The break skips the increment, so the free id itself is returned. With ids 1 and 3 in use, 1
    // is found taken, 2 is free, and 2 is the result.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [sdl, ours] : fingers_) taken |= ours == id;
        if (!taken) break;
    }
    fingers_.emplace_back(sdlFinger, id);
    return id;
}

void SdlInputBackend::ReleaseFinger(int64_t sdlFinger) {
    std::erase_if(fingers_, [&](const auto& p) { return p.first == sdlFinger; });
}

// The "added" event carries a device index, whereas the other pad events carry an instance id. The
// index is used just for opening; the instance id is what pads_ and activePad_ store.
void SdlInputBackend::PadAdded(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning("input: a gamepad was plugged in but cannot be opened ({})", SDL_GetError());
        return;
    }
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (const auto& [open, unused] : pads_) {
        if (open == id) {  // SDL reports a pad present at start-up again: it is open already
            // SDL counts opens of the same controller, so this close gives back the extra one and
            // leaves the handle in pads_ usable.
            SDL_GameControllerClose(pad);
            return;
        }
    }
    pads_.emplace_back(id, pad);
    const char* name = SDL_GameControllerName(pad);
    Log::Info("input: gamepad \"{}\" plugged in", name ? name : "?");
    if (activePad_ < 0) Activate(id);
}

void SdlInputBackend::PadRemoved(int32_t instanceId) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const auto& p) { return p.first == instanceId; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    pads_.erase(it);
    Log::Info("input: a gamepad was pulled out");
    // Losing a pad that was not playing changes nothing for the game, so no event is queued.
    if (instanceId != activePad_) return;
    // The disconnect is queued before Activate queues the next connect, so the reader sees the two
    // in that order. If pads 3, 4 and 5 are open and 3 goes, 4 takes over.
    PushPad(RawInputEvent::Type::PadDisconnected);
    activePad_ = -1;
    if (!pads_.empty()) Activate(pads_.front().first);
}

bool SdlInputBackend::Rumble(const RumbleRequest& request) {
    // Both ids start at -1, so the test for no active pad comes first. A pad that has refused once
    // is skipped without another call or log line.
    if (activePad_ < 0 || activePad_ == cannotRumble_) return false;
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const auto& p) { return p.first == activePad_; });
    if (it == pads_.end()) return false;
    auto* pad = static_cast<SDL_GameController*>(it->second);
    // Strengths are expected in 0 to 1, the range that fits 16 bits after scaling: 0.5 becomes
    // 32768 and 1 becomes 65535.
    auto motor = [](float strength) { return static_cast<Uint16>(std::lround(strength * 0xFFFF)); };
    const auto ms = static_cast<Uint32>(std::lround(request.seconds * 1000));
    if (SDL_GameControllerRumble(pad, motor(request.low), motor(request.high), ms) == 0) return true;
    // Any failed call marks the pad. A pad plugged in again gets a new instance id and so is tried
    // afresh.
    cannotRumble_ = activePad_;
    Log::Info("input: the gamepad cannot rumble ({})", SDL_GetError());
    return false;
}

// The id is set before the event is queued; the event itself does not say which pad it was.
void SdlInputBackend::Activate(int32_t instanceId) {
    activePad_ = instanceId;
    PushPad(RawInputEvent::Type::PadConnected);
}

void SdlInputBackend::PushPad(RawInputEvent::Type type) {
    RawInputEvent e;
    e.type = type;
    queued_.push_back(e);
}

void SdlInputBackend::PushPadButton(bool down, PadButton button) {
    RawInputEvent e;
    e.type = down ? RawInputEvent::Type::PadButtonDown : RawInputEvent::Type::PadButtonUp;
    e.padButton = button;
    queued_.push_back(e);
}

void SdlInputBackend::PushPadAxis(PadAxis axis, float value) {
    RawInputEvent e;
    e.type = RawInputEvent::Type::PadAxisMoved;
    e.padAxis = axis;
    e.value = value;
    queued_.push_back(e);
}

// Sends a release for every button and a zero for every axis, held or not, since pad state is not
// tracked here.
void SdlInputBackend::ReleasePad() {
    if (activePad_ < 0) return;
    for (int b = 0; b < kPadButtonCount; ++b) {
        const auto button = static_cast<PadButton>(b);
        // PadButtonFromSdl never yields the triggers, as SDL reports them as axes; the axis loop
        // below brings them back to 0.
        if (button != PadButton::LeftTrigger && button != PadButton::RightTrigger)
            PushPadButton(false, button);
    }
    for (int a = 0; a < kPadAxisCount; ++a) PushPadAxis(static_cast<PadAxis>(a), 0);
}

}  // namespace platform
