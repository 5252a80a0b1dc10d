#pragma once

#include "platform/math/types.h"
#include "platform/ui/ui_rect.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

// Where the player put one on-screen control: an offset from the play screen's own place for it and a size
// factor. The offset is in canvas reference units and always in the right-handed frame, so switching to
// the left-handed mirror flips a custom layout along with the default one.
struct ControlPlacement {
    platform::Vector2 offset{0, 0};
    float size = 1;
    bool operator==(const ControlPlacement&) const = default;
};

// A control's point-anchored rect, as the play screen authors it: anchor and pivot as fractions, position
// and size in reference units.
struct ControlFrame {
    platform::Vector2 anchor{0, 0};
    platform::Vector2 pivot{0.5f, 0.5f};
    platform::Vector2 position{0, 0};
    platform::Vector2 size{100, 100};
    bool operator==(const ControlFrame&) const = default;
};

// The player's touch layout: the left-handed mirror and a placement per movable control, saved in the
// preferences store under keys of their own ("LeftHanded"; "TouchLayout" + control + "X" / "Y" / "Size").
// The maths works in reference units on a screen of `screen` reference units, origin bottom-left.
class TouchLayout {
  public:
    // Smaller than half its size a button is hard to hit; past twice it covers the view.
    static constexpr float kMinSize = 0.5f;
    static constexpr float kMaxSize = 2.0f;
    // The controls a player may move and resize, by the names the play screen gives their objects (without
    // blanks); anything else on the screen only follows the mirror.
    static constexpr std::array<std::string_view, 12> kControls{
        // on foot
        "Thumbstick", "Fire", "Reload", "Jump", "Aim", "EnterCar", "ExitCar",
        // at the wheel
        "Accelerator", "Brake", "Handbrake", "Steering", "SteeringWheel"};

    static bool IsMovable(std::string_view control);

    // `frame` moved by the placement, then mirrored left for right when `mirror`.
    static ControlFrame Place(const ControlFrame& frame, const ControlPlacement& placement, bool mirror);
    // The rect the frame covers on the screen.
    static platform::UiRect RectOf(const ControlFrame& frame, platform::Vector2 screen);
    // The placement with its size limited and its offset shifted so the whole control stays on the screen.
    static ControlPlacement Clamp(const ControlFrame& authored, ControlPlacement placement, bool mirror,
                                  platform::Vector2 screen);
    // A finger dragging the control by `delta` (screen direction, reference units), kept on the screen.
    static ControlPlacement Drag(const ControlFrame& authored, const ControlPlacement& placement, bool mirror,
                                 platform::Vector2 delta, platform::Vector2 screen);
    // A new size for the control, about its pivot, kept within the limits and on the screen.
    static ControlPlacement Resize(const ControlFrame& authored, const ControlPlacement& placement,
                                   bool mirror, float size, platform::Vector2 screen);
    // The size two fingers ask for: the size when they went down scaled by how far they spread or closed.
    static float PinchSize(float startSize, float startSpread, float spread);
    // Whether a saved placement can be used: finite, of a size within the limits, and with the control's
    // centre on the screen. Anything else is damage (or a different device): the control takes its default.
    static bool IsSane(const ControlFrame& authored, const ControlPlacement& placement, bool mirror,
                       platform::Vector2 screen);

    // Saved values. A placement never saved reads as the default; Load does not judge it (the screen does).
    static bool LoadLeftHanded();
    // The same without judging the value, for readers asking every frame (the look swipe).
    static bool SavedLeftHanded();
    static void SaveLeftHanded(bool leftHanded);
    static ControlPlacement LoadPlacement(std::string_view control);
    static void SavePlacement(std::string_view control, const ControlPlacement& placement);
    // Every movable control back to the play screen's own place (the mirror stays as it is).
    static void ForgetPlacements();

    static std::string Key(std::string_view control, std::string_view part);
};

}  // namespace game
