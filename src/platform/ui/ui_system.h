#pragma once

#include "platform/math/types.h"
#include "platform/scene/engine_service.h"
#include "platform/scene/ref.h"
#include "platform/ui/pad_focus.h"
#include "platform/ui/pad_focus_group.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_rect.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Canvas;
class Engine;
class Font;
class GameObject;
class Graphic;
class RectTransform;
class UiControl;
struct UiDrawContext;

// Lays out every active canvas, routes presses to UI elements and draws the UI into the overlay list:
// engine.Service<UiSystem>(), made by the first canvas.
//
// Pointer phase: every touch that begins goes to the topmost raycast-target graphic (or self-drawn widget)
// under it (draw order is hierarchy order, later on top; canvases by sortOrder). The receiver is the nearest
// object from that graphic up which carries a widget or a behaviour; its behaviours get OnPointerDown and its
// widget the press. The touch's end goes to the same receiver, wherever the finger is by then.
// AfterLateUpdate phase: layout again (this frame's changes) and draw, back to front.
//
// A pad drives menus: while the player uses the pad, the buttons and sliders that a finger could press
// (shown, interactable and on top at their centre) can take the focus, drawn as a frame round the element.
// The D-pad or the left stick moves it, A presses and lets go of the focused element as a finger would, B
// (or Back) the page's way back (a PadBack button), and left/right move a focused slider. A screen with a
// PadFocusGroup keeps the focus to its listed elements and starts it where the group says each time it
// comes up. When the focused element goes (a page changes in place) the focus moves to what is nearest
// where it was. A play screen that drives the game
// with the pad calls SuspendPadFocus every frame it does. Elements under a TouchOnly marker are neither drawn
// nor hit while the pad is in use, and those under a PadOnly marker only while it is.
class UiSystem final : public EngineService {
  public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    void RunPhase(FramePhase phase, double dt) override;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // Resolves every rect now (the frame does this itself).
    void Layout();
    // The object that would receive a press at `point` now, or nullptr.
    GameObject* ElementAt(Vector2 point);
    // A press and a release on `element` (at its centre) without a touch, for the scenario runner. False when
    // the element is not on an active canvas.
    bool Press(GameObject& element);
    bool Release(GameObject& element);
    // Draws into the engine's overlay list (the frame does this itself).
    void Draw();

    // The game drives play with the pad: no menu focus in the next frame's pointer phase.
    void SuspendPadFocus() { padFocusSuspended_ = true; }
    // The touch controls are drawn this frame even while the pad plays (a pad placing them in the layout
    // mode has to see them); asked for every frame it holds.
    void ShowTouchControls() { showTouchOnly_ = true; }
    // The pad moved or pressed the menu focus in this frame's pointer phase (its A is spent).
    bool padFocusActive() const { return padFocusActive_; }
    // Whether the element is drawn now: on an active canvas, active, and not hidden as a touch control.
    bool IsShown(const GameObject& element);
    // The focused element while the pad drives a menu, else nullptr.
    GameObject* padFocus() const { return padFocusActive_ ? focus_.get() : nullptr; }

    static constexpr float kFocusFrame = 6;  // reference units: the highlight's thickness
    static constexpr Color kFocusColor = PadFocusGroup::kDefaultFrameColor;

    // Texts without a font of their own use this file. A file that cannot be read is logged once, naming
    // it, and such texts draw nothing.
    void SetDefaultFontPath(std::string path);
    const std::string& defaultFontPath() const { return defaultFontPath_; }
    const Font* defaultFont();

    size_t elementCount() const { return nodes_.size(); }

  private:
    struct Node {
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        UiControl* control = nullptr;
        bool hasBehaviour = false;
        bool hidden = false;  // under a TouchOnly marker while the pad is in use
        int parent = -1;
        UiRect screen;
        Vector2 pixelScale{1, 1};
    };
    struct Pressed {
        int pointerId = 0;
        Ref<GameObject> receiver;
        Ref<UiControl> control;
        Vector2 pressPosition{0, 0};
    };

    void Visit(GameObject& object, const UiRect& parentLayout, Vector2 offset, Vector2 scale,
               float canvasScale, int parent, bool hidden);
    int Raycast(Vector2 point) const;
    int Receiver(int node) const;
    int NodeOf(const GameObject& object) const;
    void RoutePointers();
    void PressNode(int node, int pointerId, Vector2 position);
    void ReleasePress(size_t press, Vector2 position, bool canceled);
    void RoutePad();
    // Indices of the nodes the pad may focus, and their screen rects.
    void FocusCandidates(std::vector<int>& nodes, std::vector<UiRect>& rects) const;
    // The topmost shown focus group with an element in reach (or with no list), or -1; keeps the
    // candidates to its elements.
    int ApplyFocusGroup();
    // Where the focus starts on a screen that just came up.
    int StartFocus(int group) const;
    // The object's index among the candidates, or -1.
    int CandidateIndex(const GameObject* object) const;
    void SetFocus(int candidate);
    void PressFocused();
    // B: the way back out of the page (a PadBack button in reach), wherever the focus is.
    void PressBack();
    void ReleasePadPress(bool canceled);
    void DrawFocus(UiDrawContext& context) const;
    Engine& engine_;
    std::vector<Canvas*> canvases_;
    std::vector<Node> nodes_;
    std::vector<Pressed> presses_;
    bool padInUse_ = false;  // as of this frame's layout
    PadFocus padFocus_;
    Ref<GameObject> focus_;
    UiRect focusRect_;  // where the focus was last seen
    bool padFocusSuspended_ = false;
    bool showTouchOnly_ = false;
    bool padFocusActive_ = false;
    std::vector<int> focusGroups_;  // nodes with a PadFocusGroup, in draw order, as of the last layout
    Ref<GameObject> lastFocusGroup_;
    Color focusColor_ = kFocusColor;
    std::vector<int> candidateNodes_;
    std::vector<UiRect> candidateRects_;
    std::string defaultFontPath_ = kDefaultFontPath;
    std::shared_ptr<const Font> defaultFont_;
    bool defaultFontFailed_ = false;
};

}  // namespace platform
