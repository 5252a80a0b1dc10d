#include "platform/input/sdl_input_backend.h"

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

}  // namespace

SdlInputBackend::SdlInputBackend() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            sensor_ = SDL_SensorOpen(i);
            if (sensor_) break;
        }
    }
}

SdlInputBackend::~SdlInputBackend() {
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

std::optional<float> SdlInputBackend::tilt() const {
    if (!sensor_) return std::nullopt;
    return tilt_;
}

bool SdlInputBackend::HandleEvent(const SDL_Event& event) {
    using T = RawInputEvent::Type;
    switch (event.type) {
        case SDL_SENSORUPDATE: {
            // Held sideways (landscape), gravity lies along the device's short x axis; turning the device
            // like a wheel swings it towards the long y axis.
            const float* g = event.sensor.data;
            const float degrees = std::atan2(g[1], std::abs(g[0])) * 57.29578f;
            tilt_ = std::clamp(degrees / kFullTilt, -1.0f, 1.0f);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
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
            if (*key == Key::Mouse0) {
                mouseDown_ = down;
                Push(down ? T::FingerDown : T::FingerUp, 0, static_cast<float>(event.button.x),
                     static_cast<float>(event.button.y));
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            if (mouseDown_) {
                Push(T::FingerMove, 0, static_cast<float>(event.motion.x),
                     static_cast<float>(event.motion.y));
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = event.type == SDL_FINGERDOWN;
            const int finger = FingerFor(event.tfinger.fingerId, down);
            if (finger < 0) return true;
            const T type = down ? T::FingerDown : event.type == SDL_FINGERUP ? T::FingerUp : T::FingerMove;
            Push(type, finger, event.tfinger.x * static_cast<float>(width_),
                 event.tfinger.y * static_cast<float>(height_));
            if (event.type == SDL_FINGERUP) ReleaseFinger(event.tfinger.fingerId);
            return true;
        }
        case SDL_WINDOWEVENT:
            // A window that loses focus never sees the button go up: lift everything held.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (mouseDown_) Push(T::FingerCancel, 0, 0, 0);
                mouseDown_ = false;
                for (const auto& [sdl, ours] : fingers_) Push(T::FingerCancel, ours, 0, 0);
                fingers_.clear();
                for (int k = 0; k < kKeyCount; ++k) PushKey(T::KeyUp, static_cast<Key>(k));
            }
            return false;
        default:
            return false;
    }
}

void SdlInputBackend::Drain(std::vector<RawInputEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

void SdlInputBackend::Push(RawInputEvent::Type type, int finger, float x, float yDown) {
    RawInputEvent e;
    e.type = type;
    e.fingerId = finger;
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

}  // namespace platform
