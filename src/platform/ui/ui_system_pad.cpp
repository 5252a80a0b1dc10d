// The UI system's pad side: which elements can take the focus, moving it, pressing with A and the
// highlight. The rules are in ui_system.h.
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/pad_back.h"
#include "platform/ui/pad_focus_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_draw_context.h"
#include "platform/ui/ui_system.h"

#include <algorithm>

namespace platform {

// Works on the layout that RoutePointers has just used. Candidates are collected, narrowed by the
// group, and only then is the focus looked up, since candidate indices refer to the narrowed
// lists.
void UiSystem::RoutePad() {
    const Input& input = engine_.Service<Input>();
    const Gamepad& pad = input.pad();
    const bool suspended = padFocusSuspended_;
    // Read and cleared at once, so a suspension covers a single pointer phase.
    padFocusSuspended_ = false;
    const bool wasActive = padFocusActive_;
    padFocusActive_ = false;
    // Cancels a held pad press, so a button held when the pad loses the menu does not click.
    // focus_ is kept: without a group, the focus can come back to the same element if it is still
    // a candidate.
    auto off = [&] {
        ReleasePadPress(true);
        padFocus_.Reset();
        // A screen the pad comes back to later comes up anew.
        lastFocusGroup_.reset();
    };
    if (!pad.connected() || !input.padInUse() || suspended) return off();
    FocusCandidates(candidateNodes_, candidateRects_);
    const int group = ApplyFocusGroup();
    if (candidateNodes_.empty()) return off();
    padFocusActive_ = true;
    GameObject* groupObject = group >= 0 ? nodes_[static_cast<size_t>(group)].object : nullptr;
    const bool groupCameUp = groupObject && groupObject != lastFocusGroup_.get();
    lastFocusGroup_ = Ref<GameObject>(groupObject);
    const PadFocusGroup* groupSettings = groupObject ? groupObject->GetComponent<PadFocusGroup>() : nullptr;
    focusColor_ = groupSettings ? groupSettings->frameColor : kFocusColor;
    // A group that has just come up starts afresh, even if the old focus is among its elements.
    int current = groupCameUp ? -1 : CandidateIndex(focus_.get());
    const std::optional<Vector2> direction = padFocus_.Step(pad, Time::unscaledDeltaTime());
    // The first touch of the pad on a menu only shows where the focus is; it moves or presses nothing.
    if (!wasActive) {
        if (current < 0) current = StartFocus(group);
        SetFocus(current);
        return;
    }
    // The focused element went. A page that changed in place keeps the focus where the eye is (the same
    // tab on the next page); a screen that came up, or one that closed, starts where its group says or at
    // its top.
    if (current < 0 && !groupCameUp) current = PadFocus::SamePlace(candidateRects_, focusRect_);
    if (current < 0) current = StartFocus(group);
    SetFocus(current);
    const Node& focused = nodes_[static_cast<size_t>(candidateNodes_[static_cast<size_t>(current)])];
    if (direction) {
        auto* slider = dynamic_cast<Slider*>(focused.control);
        if (slider && direction->y == 0) {
            // A slider from 0 to 5 moves by 0.5 a step, or by 1 with whole numbers. Up and down
            // are not taken by the slider, so the focus can leave it.
            const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10;
            slider->SetValue(slider->value() + direction->x * step);
        } else if (const int next = PadFocus::Next(candidateRects_, current, *direction); next >= 0) {
            SetFocus(next);
        }
    }
    // Comes after the move, so A in the same frame presses the newly focused element.
    if (pad.GetButtonDown(PadButton::A)) PressFocused();
    if (pad.GetButtonDown(PadButton::B) || pad.GetButtonDown(PadButton::Back)) PressBack();
    // A, B and Back share one pad press, so whichever goes up ends it. Checked after the presses,
    // so a button reported down and up in one frame still does both.
    if (pad.GetButtonUp(PadButton::A) || pad.GetButtonUp(PadButton::B) || pad.GetButtonUp(PadButton::Back))
        ReleasePadPress(false);
}

int UiSystem::ApplyFocusGroup() {
    // Backwards through draw order, so the topmost group is tried first. One whose listed elements
    // are all out of reach is passed over for the group beneath it.
    for (auto g = focusGroups_.rbegin(); g != focusGroups_.rend(); ++g) {
        const auto* group = nodes_[static_cast<size_t>(*g)].object->GetComponent<PadFocusGroup>();
        if (!group) continue;
        // An empty list restricts nothing: the candidates stay as they are, and there may be none.
        if (group->elements.empty()) return *g;
        auto listed = [&](int node) {
            const GameObject* object = nodes_[static_cast<size_t>(node)].object;
            return std::any_of(group->elements.begin(), group->elements.end(),
                               [&](const Ref<GameObject>& e) { return e.get() == object; });
        };
        if (std::none_of(candidateNodes_.begin(), candidateNodes_.end(), listed)) continue;
        // Compacts both lists in place and in step, as they share indices. Candidates 3, 5, 8 with
        // 5 and 8 listed become 5, 8; kept never passes i, so nothing is overwritten before it is
        // read.
        size_t kept = 0;
        for (size_t i = 0; i < candidateNodes_.size(); ++i) {
            if (!listed(candidateNodes_[i])) continue;
            candidateNodes_[kept] = candidateNodes_[i];
            candidateRects_[kept] = candidateRects_[i];
            ++kept;
        }
        candidateNodes_.resize(kept);
        candidateRects_.resize(kept);
        return *g;
    }
    return -1;
}

// Tries the group's first element, then its list in order, then the general rule. The result is an
// index into the candidate lists, not into nodes_.
int UiSystem::StartFocus(int group) const {
    const auto* settings =
        group >= 0 ? nodes_[static_cast<size_t>(group)].object->GetComponent<PadFocusGroup>() : nullptr;
    if (settings) {
        if (const int first = CandidateIndex(settings->first.get()); first >= 0) return first;
        for (const Ref<GameObject>& e : settings->elements) {
            if (const int listed = CandidateIndex(e.get()); listed >= 0) return listed;
        }
    }
    return PadFocus::First(candidateRects_);
}

int UiSystem::CandidateIndex(const GameObject* object) const {
    // A null object fails the loop condition and gives -1.
    for (size_t i = 0; object && i < candidateNodes_.size(); ++i) {
        if (nodes_[static_cast<size_t>(candidateNodes_[i])].object == object) return static_cast<int>(i);
    }
    return -1;
}

void UiSystem::SetFocus(int candidate) {
    const Node& n = nodes_[static_cast<size_t>(candidateNodes_[static_cast<size_t>(candidate)])];
    focus_ = Ref<GameObject>(n.object);
    // Kept as a copy, so RoutePad can still find the nearest candidate once the element itself is
    // gone.
    focusRect_ = n.screen;
}

void UiSystem::FocusCandidates(std::vector<int>& nodes, std::vector<UiRect>& rects) const {
    nodes.clear();
    rects.clear();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (n.hidden || !n.control || !n.control->interactable) continue;
        if (!dynamic_cast<Button*>(n.control) && !dynamic_cast<Slider*>(n.control)) continue;
        // An empty rect contains no point, so the raycast below could at best hit something else.
        if (n.screen.max.x <= n.screen.min.x || n.screen.max.y <= n.screen.min.y) continue;
        // What a finger at its centre would press: an element under a panel or a cover is out of reach.
        const int hit = Raycast(n.screen.center());
        // The centre often hits a child such as a label, so the receiver is compared rather than
        // the hit node.
        if (hit < 0 || Receiver(hit) != static_cast<int>(i)) continue;
        nodes.push_back(static_cast<int>(i));
        rects.push_back(n.screen);
    }
}

void UiSystem::PressFocused() {
    GameObject* element = focus_.get();
    const int n = element ? NodeOf(*element) : -1;
    if (n < 0) return;
    // Ends any press the pad still holds, so there is at most one under its pointer id.
    ReleasePadPress(true);
    PressNode(n, kPadPointerId, nodes_[static_cast<size_t>(n)].screen.center());
}

void UiSystem::PressBack() {
    // Searches the narrowed candidates from the top down: a PadBack button that is covered, or
    // left out of the active group's list, does not answer. Only the first one found is pressed.
    for (size_t i = candidateNodes_.size(); i-- > 0;) {
        const Node& n = nodes_[static_cast<size_t>(candidateNodes_[i])];
        if (!n.object->GetComponent<PadBack>()) continue;
        ReleasePadPress(true);
        PressNode(candidateNodes_[i], kPadPointerId, n.screen.center());
        return;
    }
}

void UiSystem::ReleasePadPress(bool canceled) {
    for (size_t i = 0; i < presses_.size(); ++i) {
        if (presses_[i].pointerId == kPadPointerId) {
            // The pad has no position of its own, so the press ends where it began. When not
            // canceled, that counts as over the widget as long as it is still on top there.
            ReleasePress(i, presses_[i].pressPosition, canceled);
            return;
        }
    }
}

// Being covered by another element does not count as hidden here. The layout it runs makes earlier
// node indices stale.
bool UiSystem::IsShown(const GameObject& element) {
    Layout();
    const int n = NodeOf(element);
    return n >= 0 && !nodes_[static_cast<size_t>(n)].hidden;
}

void UiSystem::DrawFocus(UiDrawContext& context) const {
    const GameObject* element = padFocusActive_ ? focus_.get() : nullptr;
    // Looked up again because the layout before drawing has rebuilt the list since the focus was
    // set.
    const int n = element ? NodeOf(*element) : -1;
    if (n < 0) return;
    const Node& node = nodes_[static_cast<size_t>(n)];
    // The frame lies outside the element and scales with it: at a pixel scale of 2 the 6 units
    // become 12 pixels.
    const Vector2 t = Vector2(kFocusFrame) * node.pixelScale;
    const UiRect r{node.screen.min - t, node.screen.max + t};
    const Color c = focusColor_;
    // For an element spanning x 100 to 200 and y 50 to 80 with a 12 pixel frame, this strip covers
    // x 88 to 212 and y 38 to 50. The side strips span only y 50 to 80, so the corners are not
    // drawn twice, which would show with a translucent colour.
    context.Quad(UiRect{r.min, {r.max.x, node.screen.min.y}}, c);  // bottom
    context.Quad(UiRect{{r.min.x, node.screen.max.y}, r.max}, c);  // top
    context.Quad(UiRect{{r.min.x, node.screen.min.y}, {node.screen.min.x, node.screen.max.y}}, c);
    context.Quad(UiRect{{node.screen.max.x, node.screen.min.y}, {r.max.x, node.screen.max.y}}, c);
}

}  // namespace platform
