#pragma once

#include "platform/math/types.h"

namespace game {

// How the player wants the camera and the aim button to answer: how far a swipe (or, for the pad work, a
// stick) turns the view, whether pushing up looks down, and whether aiming lasts while the button is held or
// flips on each press; and whether the pad rumbles. The settings panel writes it; every play scene reads it
// back when it starts.
struct LookSettings {
    // A multiplier on the scene's own degrees per pixel; outside this range the view is unplayable.
    static constexpr float kMinSensitivity = 0.1f;
    static constexpr float kMaxSensitivity = 5.0f;

    float touchSensitivity = 1.0f;
    float padSensitivity = 1.0f;
    bool invertY = false;
    bool holdToAim = false;
    bool rumble = true;

    // The saved settings; a stored value that is no number or lies outside the range is logged and replaced
    // by its default, so a damaged preferences file never leaves the camera frozen or spinning.
    static LookSettings Load();
    // The rumble switch alone, without judging the value (anything but 0 is on), for the rumble itself,
    // which asks at every shot.
    static bool RumbleOn();
    // The settings panel's next step after `current`, from 0.5 up to 3 and round again; a value between steps
    // goes to the step above it.
    static float NextSensitivity(float current);
    void Save() const;

    // The turn, in degrees, for a swipe of `swipe` pixels: x is the yaw change, y the pitch change (positive
    // looks down, as the pivot's pitch does), with `degreesPerPixel` the turn at sensitivity 1.
    platform::Vector2 TouchTurn(platform::Vector2 swipe, float degreesPerPixel) const;
    // The turn, in degrees, for the pad's look stick held at `stick` (up positive) for one frame, with
    // `degrees` the turn the full stick gives in that frame at sensitivity 1. Pushing up looks up unless
    // the player inverted it, as a swipe up does.
    platform::Vector2 PadTurn(platform::Vector2 stick, float degrees) const;
};

}  // namespace game
