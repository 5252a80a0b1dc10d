#pragma once

#include "platform/render/window.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace bench {

// The render benches draw offscreen into a hidden window without vsync, so a frame costs what the renderer
// does, not the display's pace. Null, with the benchmark marked skipped, where no GL window can be opened.
inline std::unique_ptr<platform::Window> OpenHiddenWindow(benchmark::State& state) {
    std::string error;
    platform::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    auto window = platform::Window::Open(options, error);
    if (!window) state.SkipWithError(("no GL window: " + error).c_str());
    return window;
}

}  // namespace bench
