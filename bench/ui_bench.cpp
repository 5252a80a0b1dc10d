// UI over a HUD-sized tree: 200 elements (20 panels, each with 3 buttons that carry an icon and a label).
// Layout and pointer routing with a finger going down and up every other frame; and the drawing of the tree
// into the overlay list, with its heap allocations per frame.
#include "alloc_counter.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/render/overlay_draw_list.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace platform;

// The caller owns the returned object until it moves it into a parent, so a tree can be put
// together before the engine holds any of it.
std::unique_ptr<GameObject> Element(const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
    auto o = std::make_unique<GameObject>(name);
    auto& r = o->AddComponent<RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.sizeDelta = Vector2(-4, -4);
    return o;
}

// Builds from the leaves up: icon and label go into a button, buttons into a panel, panels into
// the canvas, and AddRoot comes last with the finished tree. Each panel makes 1 + 3 * 3 = 10
// elements, so 20 panels give 200.
void BuildHud(Engine& engine) {
    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    for (int p = 0; p < 20; ++p) {
        // p % 5 is the column and the integer p / 5 the row of a 5 by 4 grid: panel 7 is column 2,
        // row 1, so its anchors run from (0.4, 0.25) to (0.6, 0.5).
        const float x = static_cast<float>(p % 5) / 5, y = static_cast<float>(p / 5) / 4;
        auto panel = Element("Panel" + std::to_string(p), {x, y}, {x + 0.2f, y + 0.25f});
        panel->AddComponent<UiImage>();
        for (int b = 0; b < 3; ++b) {
            const float bx = static_cast<float>(b) / 3;
            auto button = Element("Button" + std::to_string(b), {bx, 0}, {bx + 0.33f, 1});
            button->AddComponent<UiImage>();
            button->AddComponent<Button>();
            auto icon = Element("Icon", {0.1f, 0.5f}, {0.9f, 0.9f});
            icon->AddComponent<UiImage>().raycastTarget = false;
            button->AddChild(std::move(icon));
            auto label = Element("Label", {0, 0}, {1, 0.5f});
            label->AddComponent<Text>().text = u"Fire";
            button->AddChild(std::move(label));
            panel->AddChild(std::move(button));
        }
        canvas->AddChild(std::move(panel));
    }
    engine.AddRoot(std::move(canvas));
}

void BM_UiLayoutAndPointerRouting(benchmark::State& state) {
    Engine engine;
    BuildHud(engine);
    Input& input = engine.Service<Input>();
    UiSystem& ui = engine.Service<UiSystem>();
    bool down = false;
    for (auto _ : state) {
        // The finger keeps one id and one place, so each Ended closes the Began of the iteration
        // before. Sample comes between the touch and the pointer phase, so that the phase works on
        // this iteration's input.
        input.scripted()->Touch(0, down ? TouchPhase::Ended : TouchPhase::Began, Vector2(1000, 500));
        down = !down;
        input.Sample();
        ui.RunPhase(FramePhase::Pointers, 0.02);
    }
    state.counters["elements"] = static_cast<double>(ui.elementCount() - 1);  // not the canvas
}
BENCHMARK(BM_UiLayoutAndPointerRouting)->Unit(benchmark::kMicrosecond);

void BM_UiDraw(benchmark::State& state) {
    Engine engine;
    BuildHud(engine);
    UiSystem& ui = engine.Service<UiSystem>();
    OverlayDrawList& list = engine.Service<OverlayDrawList>();
    ui.RunPhase(FramePhase::AfterLateUpdate, 0.02);  // the first draw loads the font and sizes the lists
    list.Clear();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        ui.RunPhase(FramePhase::AfterLateUpdate, 0.02);
        benchmark::DoNotOptimize(list.quads().data());
        // Without this the quads of successive draws would pile up, and the list's growth would
        // enter the allocation count.
        list.Clear();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    // The list has just been cleared, so this reads the room it has kept, which can exceed the
    // quads of one draw.
    state.counters["quads"] = static_cast<double>(list.quads().capacity());
}
BENCHMARK(BM_UiDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
