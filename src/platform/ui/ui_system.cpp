/*
 * Flattens the canvases' object trees into one node list and uses it for hit tests, presses and
 * drawing. Parents come before their children, so walking forwards paints back to front and
 * walking backwards finds the topmost hit. An index into the list holds only until the next
 * Layout; presses therefore keep references to objects and look the node up again. Touches, the
 * pad and scripted calls all go through PressNode and ReleasePress, told apart by pointer id.
 */
#include "platform/ui/ui_system.h"

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/overlay_draw_list.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_call_guard.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pad_focus_group.h"
#include "platform/ui/pad_only.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/thumbstick.h"
#include "platform/ui/touch_only.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_draw_context.h"

#include <algorithm>

namespace platform {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine.Service<Input>();
}

UiSystem::~UiSystem() = default;

// The list holds plain pointers, so a canvas has to be removed before it is destroyed. Adding one
// twice changes nothing.
void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::RunPhase(FramePhase phase, double) {
    if (phase == FramePhase::Pointers) {
        Layout();
        RoutePointers();
        RoutePad();
    } else if (phase == FramePhase::AfterLateUpdate) {
        Layout();
        Draw();
        // Cleared only after drawing, so a request holds for this layout and draw and has to be
        // made again for the next frame.
        showTouchOnly_ = false;
    }
}

void UiSystem::Layout() {
    nodes_.clear();
    // A stable insertion sort: a handful of canvases, already in order nearly every frame, and no scratch
    // buffer from the heap as std::stable_sort would take.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        size_t j = i;
        // Orders 0, 2, 1 shift the 2 right and put the 1 in the gap. The strict comparison leaves
        // canvases of equal order as they stand, so they do not swap depth between frames.
        for (; j > 0 && canvases_[j - 1]->sortOrder > c->sortOrder; --j) canvases_[j] = canvases_[j - 1];
        canvases_[j] = c;
    }
    const Vector2 screen(static_cast<float>(engine_.screenWidth()),
                         static_cast<float>(engine_.screenHeight()));
    padInUse_ = engine_.Service<Input>().padInUse();
    focusGroups_.clear();
    for (Canvas* canvas : canvases_) {
        const float k = canvas->ScaleFactor(screen);
        // A canvas's own object has parent -1 and takes the whole screen as its layout.
        Visit(canvas->gameObject(), UiRect{{0, 0}, screen}, Vector2(0, 0), Vector2(1, 1), k, -1, false);
    }
}

void UiSystem::Visit(GameObject& object, const UiRect& parentLayout, Vector2 offset, Vector2 scale,
                     float canvasScale, int parent, bool hidden) {
    // An inactive object drops its whole subtree from the list, so nothing below it can be found,
    // hit or drawn.
    if (!object.activeInHierarchy()) return;
    Node node;
    node.object = &object;
    node.parent = parent;
    bool focusGroup = false;
    for (const auto& c : object.components()) {
        Component* component = c.get();
        // hidden is this call's own copy: a marker here covers this object and, through the
        // recursion, everything below it, but not its siblings.
        if (padInUse_ && !showTouchOnly_ && dynamic_cast<TouchOnly*>(component)) hidden = true;
        if (!padInUse_ && dynamic_cast<PadOnly*>(component)) hidden = true;
        focusGroup |= dynamic_cast<PadFocusGroup*>(component) != nullptr;
        // Each component counts as the first kind it matches, so a graphic or a widget never sets
        // hasBehaviour. Of several graphics or widgets on one object, the first enabled one is
        // used.
        if (auto* r = dynamic_cast<RectTransform*>(component)) {
            node.rect = r;
        } else if (auto* g = dynamic_cast<Graphic*>(component)) {
            if (!node.graphic && g->enabled()) node.graphic = g;
        } else if (auto* w = dynamic_cast<UiControl*>(component)) {
            if (!node.control && w->isActiveAndEnabled()) node.control = w;
        } else if (auto* b = dynamic_cast<Behaviour*>(component)) {
            node.hasBehaviour |= b->isActiveAndEnabled();
        }
    }
    UiRect layout = parentLayout;
    // The root's own RectTransform is not applied to its layout, though it still receives the
    // resolved rect below.
    if (node.rect && parent >= 0) {
        layout = node.rect->Layout(parentLayout, canvasScale);
        // Scale about the pivot: everything below shrinks with the element.
        const Vector3& local = object.transform().localScale();
        const Vector2 own(local.x, local.y);
        const Vector2 pivot = node.rect->PivotPoint(layout);
        // offset + scale * p maps an unscaled layout point p to the screen, and this keeps the
        // pivot where it was. With offset 0, scale 1, a pivot at 100 and an own scale of 0.5,
        // offset becomes 50: 100 still maps to 100, while 200 maps to 150. The offset must change
        // before the scale, since it needs the parent's scale.
        offset += scale * pivot * (Vector2(1, 1) - own);
        scale *= own;
    }
    node.screen = UiRect{offset + scale * layout.min, offset + scale * layout.max};
    // A negative scale mirrors the rect; keep min below max so hit tests still work.
    node.screen =
        UiRect{glm::min(node.screen.min, node.screen.max), glm::max(node.screen.min, node.screen.max)};
    node.pixelScale = scale * canvasScale;
    // Hidden nodes stay in the list, so parent links and NodeOf work for them; drawing, hit tests
    // and pad focus skip them.
    node.hidden = hidden;
    if (node.rect) node.rect->SetResolved(node.screen, node.pixelScale);
    // Taken before the push, so it is this node's own place; the children get it as their parent.
    const int index = static_cast<int>(nodes_.size());
    if (focusGroup && !hidden) focusGroups_.push_back(index);
    nodes_.push_back(node);
    for (const auto& child : object.children())
        Visit(*child, layout, offset, scale, canvasScale, index, hidden);
}

// A node that is no target does not block: the search goes on to what lies beneath it.
int UiSystem::Raycast(Vector2 point) const {
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const Node& n = nodes_[static_cast<size_t>(i)];
        if (n.hidden) continue;
        const bool target =
            (n.graphic && n.graphic->raycastTarget) || (n.control && n.control->HitsOwnRect());
        if (target && n.screen.Contains(point)) return i;
    }
    return -1;
}

// Climbs from the hit node to the nearest one that can handle a press: a label at node 7 inside a
// button at node 6 gives 6. If no ancestor can, the hit node itself is returned, so the result is
// a valid index whenever the argument is.
int UiSystem::Receiver(int node) const {
    for (int i = node; i >= 0; i = nodes_[static_cast<size_t>(i)].parent) {
        const Node& n = nodes_[static_cast<size_t>(i)];
        if (n.control || n.hasBehaviour) return i;
    }
    return node;
}

// Gives -1 for an object that was not on an active canvas at the last layout.
int UiSystem::NodeOf(const GameObject& object) const {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].object == &object) return static_cast<int>(i);
    }
    return -1;
}

// Lays out first, so changes made since the frame's own layout count. This rebuilds nodes_, and
// indices taken earlier no longer hold.
GameObject* UiSystem::ElementAt(Vector2 point) {
    Layout();
    const int hit = Raycast(point);
    return hit < 0 ? nullptr : nodes_[static_cast<size_t>(Receiver(hit))].object;
}

void UiSystem::RoutePointers() {
    const Input& input = engine_.Service<Input>();
    for (const Touch& t : input.touches()) {
        auto press = std::find_if(presses_.begin(), presses_.end(),
                                  [&](const Pressed& p) { return p.pointerId == t.fingerId; });
        switch (t.phase) {
            case TouchPhase::Began:
                // A finger that already has a press does not start a second one. One that lands on
                // nothing gets no press, so its later moves and end are ignored, even if it slides
                // onto a widget.
                if (press == presses_.end()) {
                    if (const int hit = Raycast(t.position); hit >= 0)
                        PressNode(Receiver(hit), t.fingerId, t.position);
                }
                break;
            case TouchPhase::Moved:
                if (press != presses_.end()) {
                    UiControl* control = press->control.get();
                    GameObject* receiver = press->receiver.get();
                    if (control && receiver) {
                        // Looked up on each move, because the list has been rebuilt since the
                        // press and the widget may have moved. Without a node there is no rect to
                        // pass, and the drag is skipped.
                        const int n = NodeOf(*receiver);
                        if (n >= 0)
                            control->OnDrag({t.fingerId, t.position, press->pressPosition}, nodes_[n].screen);
                    }
                }
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (press != presses_.end()) {
                    ReleasePress(static_cast<size_t>(press - presses_.begin()), t.position,
                                 t.phase == TouchPhase::Canceled);
                }
                break;
        }
    }
    // Presses whose finger vanished without an end (a backend swap) are dropped quietly.
    std::erase_if(presses_, [&](const Pressed& p) {
        // Scripted and pad presses have no touch to be found, so they are exempt and last until
        // they are released.
        return p.pointerId != kScriptedPointerId && p.pointerId != kPadPointerId &&
               !input.FindTouch(p.pointerId);
    });
    // Runs after the touches are routed, for every thumbstick in the list, hidden ones included.
    for (const Node& n : nodes_) {
        if (auto* stick = dynamic_cast<Thumbstick*>(n.control)) stick->TakeKeyboard(input);
    }
}

void UiSystem::PressNode(int node, int pointerId, Vector2 position) {
    // A copy, because a handler that causes a new layout would rebuild nodes_ under a reference.
    const Node n = nodes_[static_cast<size_t>(node)];
    presses_.push_back(Pressed{pointerId, Ref<GameObject>(n.object), Ref<UiControl>(n.control), position});
    const PointerEvent e{pointerId, position, position};
    // Index loop: a handler may add components.
    for (size_t i = 0; i < n.object->components().size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(n.object->components()[i].get()); b && b->isActiveAndEnabled())
            GameCallGuard::Run(b, GameCall::OnPointerDown, [&] { b->OnPointerDown(e); });
    }
    if (UiControl* control = presses_.back().control.get(); control && control->interactable)
        control->OnPress(e, n.screen);
}

void UiSystem::ReleasePress(size_t index, Vector2 position, bool canceled) {
    // Copied and erased before any handler runs, so a handler that releases again cannot end the
    // same press twice.
    const Pressed press = presses_[index];
    presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(index));
    GameObject* receiver = press.receiver.get();
    if (!receiver) return;
    const PointerEvent e{press.pointerId, position, press.pressPosition};
    for (size_t i = 0; i < receiver->components().size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(receiver->components()[i].get()); b && b->isActiveAndEnabled())
            GameCallGuard::Run(b, GameCall::OnPointerUp, [&] { b->OnPointerUp(e); });
    }
    UiControl* control = press.control.get();
    if (!control) return;
    const int n = NodeOf(*receiver);
    // A receiver that has left the layout still gets its release, with an empty rect.
    const UiRect rect = n >= 0 ? nodes_[static_cast<size_t>(n)].screen : UiRect{};
    const int hit = Raycast(position);
    // The topmost hit at the release point must lead back to the same receiver. Sliding onto
    // another button, or having a panel open over the widget, makes this false even if the point
    // is inside its rect; a canceled press is never over.
    const bool over = !canceled && hit >= 0 && nodes_[static_cast<size_t>(Receiver(hit))].object == receiver;
    control->OnRelease(e, rect, over);
}

// Goes straight to the element's receiver without a raycast, so a covered or hidden element takes
// the press too.
bool UiSystem::Press(GameObject& element) {
    Layout();
    const int n = NodeOf(element);
    if (n < 0) return false;
    for (size_t i = 0; i < presses_.size(); ++i) {
        // Only one scripted press is held at a time. The earlier one ends as canceled, so its
        // widget sees a release that was not over it.
        if (presses_[i].pointerId == kScriptedPointerId) {
            ReleasePress(i, presses_[i].pressPosition, true);
            break;
        }
    }
    PressNode(Receiver(n), kScriptedPointerId, nodes_[static_cast<size_t>(n)].screen.center());
    return true;
}

bool UiSystem::Release(GameObject& element) {
    Layout();
    const int n = NodeOf(element);
    if (n < 0) return false;
    GameObject* receiver = nodes_[static_cast<size_t>(Receiver(n))].object;
    const Vector2 centre = nodes_[static_cast<size_t>(n)].screen.center();
    for (size_t i = 0; i < presses_.size(); ++i) {
        // A scripted press held on another receiver is left alone.
        if (presses_[i].pointerId == kScriptedPointerId && presses_[i].receiver == receiver) {
            ReleasePress(i, centre, false);
            return true;
        }
    }
    // A release with no press first still reaches the element's behaviours (a fire button let go).
    presses_.push_back(Pressed{kScriptedPointerId, Ref<GameObject>(receiver),
                               Ref<UiControl>(nodes_[static_cast<size_t>(Receiver(n))].control), centre});
    // The entry just added is the last one, and ReleasePress takes it out again. The widget gets
    // OnRelease with no OnPress before it.
    ReleasePress(presses_.size() - 1, centre, false);
    return true;
}

void UiSystem::Draw() {
    OverlayDrawList& list = engine_.Service<OverlayDrawList>();
    UiDrawContext context{list, *this};
    for (const Node& n : nodes_) {
        if (n.hidden) continue;
        // The widget's own parts go over its graphic, and the children, later in the list, go over
        // both.
        if (n.graphic) n.graphic->Draw(context, n.screen, n.pixelScale);
        if (n.control) n.control->Draw(context, n.screen, n.pixelScale);
    }
    // Last, so no element covers the focus frame.
    DrawFocus(context);
}

// Forgets both the loaded font and an earlier failure, so the next defaultFont call tries the new
// path. A pointer from defaultFont should not be kept across this call.
void UiSystem::SetDefaultFontPath(std::string path) {
    defaultFontPath_ = std::move(path);
    defaultFont_.reset();
    defaultFontFailed_ = false;
}

const Font* UiSystem::defaultFont() {
    // The failure flag stops a bad path from being read and logged again for every text in every
    // frame.
    if (!defaultFont_ && !defaultFontFailed_) {
        std::string error;
        defaultFont_ = Font::Load(defaultFontPath_, error);
        if (!defaultFont_) {
            defaultFontFailed_ = true;
            Log::Error("UI: {}", error);
        }
    }
    return defaultFont_.get();
}

}  // namespace platform
