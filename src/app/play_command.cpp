#include "app/play_command.h"

#include "app/play_options.h"
#include "app/start_scene.h"
#include "platform/log/log.h"
#include "platform/render/game_loop.h"
#include "platform/render/window.h"
#include "platform/scene/engine.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace game {
namespace {

void PrepareDataDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gridlock: data directory %s cannot be made: %s\n", dir.c_str(),
                     ec.message().c_str());
        return;
    }
    platform::Log::SetFile(dir + "/gridlock.log");
}

}  // namespace

int RunPlayCommand(int argc, char** argv) {
    PlayOptions options;
    std::string error;
    if (!ParsePlayOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "gridlock play: %s\n%s", error.c_str(), kPlayUsage);
        return 2;
    }
    PrepareDataDir(options.dataDir);

    // A window is needed to be seen, or to render a screenshot offscreen; a plain headless run has none.
    std::unique_ptr<platform::Window> window;
    if (!options.headless || !options.screenshot.empty()) {
        platform::WindowOptions w;
        w.width = options.width;
        w.height = options.height;
        w.fullscreen = !options.windowed && !options.headless;
        w.hidden = options.headless;
        window = platform::Window::Open(w, error);
        if (!window) {
            std::fprintf(stderr, "gridlock play: %s\n", error.c_str());
            return 2;
        }
    }

    platform::EngineConfig config;
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    platform::Engine engine(config);
    if (window && !options.headless) engine.SetScreenSize(window->drawableWidth(), window->drawableHeight());
    if (!LoadStartScene(engine, options.scene, error)) {
        std::fprintf(stderr, "gridlock play: %s\n", error.c_str());
        return 1;
    }

    platform::GameLoop loop(engine);
    int status = 0;
    if (options.headless) {
        platform::HeadlessRun run;
        run.frames = options.frames;
        run.screenshot = options.screenshot;
        run.screenshotFrame = options.atFrame;
        status = loop.RunHeadless(run, window.get(), error);
        if (status != 0) std::fprintf(stderr, "gridlock play: %s\n", error.c_str());
    } else {
        status = loop.RunWindowed(*window);
    }
    engine.Shutdown();
    return status;
}

}  // namespace game
