/*
 * Gives UI tests a small world: an engine with one canvas, helpers that place elements by pixel,
 * and a component that turns the calls it receives into text. Touch() hands a touch to the
 * scripted input backend and runs a frame, so its effects are there to check when it returns. All
 * recorders made through RecorderOn() share one log, so the entries also show the order of calls
 * across objects.
 */
#pragma once

#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "support/call_log.h"

#include <memory>
#include <string>

namespace platform::ui_test {

// Writes down every pointer notification and every bound call it gets.
class Recorder : public Behaviour {
  public:
    // Not owned and used without a null check: a Recorder added without RecorderOn() needs a log
    // before its first call.
    testing_support::CallLog* log = nullptr;
    void OnPointerDown(const PointerEvent& e) override {
        log->Add(gameObject().name() + ".down@" + std::to_string(static_cast<int>(e.position.x)));
    }
    void OnPointerUp(const PointerEvent& e) override {
        log->Add(gameObject().name() + ".up@" + std::to_string(static_cast<int>(e.position.x)) + " from " +
                 std::to_string(static_cast<int>(e.pressPosition.x)));
    }
    void Record() { log->Add("Record"); }
    void RecordInt(int v) { log->Add("RecordInt " + std::to_string(v)); }
    // std::to_string writes six decimals, so 0.5 is logged as "RecordFloat 0.500000" and expected
    // entries must be spelled that way.
    void RecordFloat(float v) { log->Add("RecordFloat " + std::to_string(v)); }
    void RecordString(std::string v) { log->Add("RecordString " + v); }
    void RecordBool(bool v) { log->Add(std::string("RecordBool ") + (v ? "true" : "false")); }
    // Bindings find an operation by the name registered here, so a new Record method cannot be
    // bound until it has its own line.
    void Describe(Fields& f) override {
        Behaviour::Describe(f);
        f.op("Record", &Recorder::Record);
        f.op("RecordInt", &Recorder::RecordInt);
        f.op("RecordFloat", &Recorder::RecordFloat);
        f.op("RecordString", &Recorder::RecordString);
        f.op("RecordBool", &Recorder::RecordBool);
    }
};

// A 1920x1080 screen with one canvas at the same reference size (one reference unit = one pixel).
struct UiWorld {
    // Declared before the engine because members are destroyed in reverse order: the log outlives
    // the recorders that point to it.
    testing_support::CallLog log;
    Engine engine;
    GameObject* canvas = nullptr;

    UiWorld() {
        auto root = std::make_unique<GameObject>("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
        canvas = &engine.AddRoot(std::move(root));
    }
    UiSystem& ui() { return engine.Service<UiSystem>(); }
    Input& input() { return engine.Service<Input>(); }
    ScriptedInputBackend& script() { return *input().scripted(); }
    void Frame() { engine.Frame(0.02); }

    // An element with its bottom-left corner at `min` (pixels) and the given size, under `parent`.
    static GameObject& Element(GameObject& parent, const std::string& name, Vector2 min, Vector2 size) {
        auto o = std::make_unique<GameObject>(name);
        auto& r = o->AddComponent<RectTransform>();
        // With both anchors and the pivot at the bottom-left, the anchored position is the
        // element's corner and sizeDelta its full size: {100, 100} with {400, 20} reaches to (500,
        // 120).
        r.anchorMin = r.anchorMax = Vector2(0, 0);
        r.pivot = Vector2(0, 0);
        r.anchoredPosition = min;
        r.sizeDelta = size;
        return parent.AddChild(std::move(o));
    }
    GameObject& Element(const std::string& name, Vector2 min, Vector2 size) {
        return Element(*canvas, name, min, size);
    }
    UiImage& ImageOn(GameObject& o, bool raycastTarget = true) {
        auto& image = o.AddComponent<UiImage>();
        image.raycastTarget = raycastTarget;
        return image;
    }
    Recorder& RecorderOn(GameObject& o) {
        auto& r = o.AddComponent<Recorder>();
        r.log = &log;
        return r;
    }
    // One call is one phase in one frame, so a tap takes two calls, Began and then Ended.
    void Touch(TouchPhase phase, Vector2 at, int finger = 0) {
        script().Touch(finger, phase, at);
        Frame();
    }
};

}  // namespace platform::ui_test
