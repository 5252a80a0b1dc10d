#pragma once

#include "platform/math/types.h"
#include "platform/scene/engine_service.h"
#include "platform/scene/ref.h"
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

// Lays out every active canvas, routes presses to UI elements and draws the UI into the overlay list:
// engine.Service<UiSystem>(), made by the first canvas.
//
// Pointer phase: every touch that begins goes to the topmost raycast-target graphic (or self-drawn widget)
// under it (draw order is hierarchy order, later on top; canvases by sortOrder). The receiver is the nearest
// object from that graphic up which carries a widget or a behaviour; its behaviours get OnPointerDown and its
// widget the press. The touch's end goes to the same receiver, wherever the finger is by then.
// AfterLateUpdate phase: layout again (this frame's changes) and draw, back to front.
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
               float canvasScale, int parent);
    int Raycast(Vector2 point) const;
    int Receiver(int node) const;
    int NodeOf(const GameObject& object) const;
    void RoutePointers();
    void PressNode(int node, int pointerId, Vector2 position);
    void ReleasePress(size_t press, Vector2 position, bool canceled);

    Engine& engine_;
    std::vector<Canvas*> canvases_;
    std::vector<Node> nodes_;
    std::vector<Pressed> presses_;
    std::string defaultFontPath_ = kDefaultFontPath;
    std::shared_ptr<const Font> defaultFont_;
    bool defaultFontFailed_ = false;
};

}  // namespace platform
