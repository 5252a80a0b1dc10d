#include "app/play_command.h"

#include "app/escape_quits.h"
#include "app/fullscreen_key.h"
#include "app/play_options.h"
#include "app/replay_check.h"
#include "app/replayed_run.h"
#include "app/services_setup.h"
#include "app/start_scene.h"
#include "app/unsaved_progress_banner.h"
#include "core/window_settings.h"
#include "platform/audio/audio_mixer.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input_backend.h"
#include "platform/log/log.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/render/display_settings.h"
#include "platform/render/game_loop.h"
#include "platform/render/quality_settings.h"
#include "platform/render/window.h"
#include "platform/replay/replay_player.h"
#include "platform/replay/replay_recorder.h"
#include "platform/scene/engine.h"
#include "platform/scene/json_document.h"
#include "platform/services/local_clock.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

namespace app {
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

// Mouse, touch and keys of the window feed the engine's input; WASD and the arrows also drive the thumbstick.
void ConnectWindowInput(platform::Engine& engine, platform::Window& window) {
    auto backend = std::make_unique<platform::SdlInputBackend>();
    platform::SdlInputBackend* sdl = backend.get();
    sdl->SetWindowSize(window.drawableWidth(), window.drawableHeight());
    engine.Service<platform::Input>().SetBackend(std::move(backend));
    window.AddEventListener([sdl](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            sdl->SetWindowSize(e.window.data1, e.window.data2);
        }
        sdl->HandleEvent(e);
    });
}

// The window the run opens: the saved settings, with the command line's `--windowed` and `--size` over
// them for this run only (they are not saved; a change made in the settings during the run is).
platform::DisplayMode RunDisplayMode(const PlayOptions& options) {
    const platform::DisplayMode saved = game::WindowSettings::Load();
    platform::DisplayMode run = saved;
    if (options.windowed) run.mode = platform::WindowMode::Windowed;
    if (options.sizeGiven) {
        run.width = options.width;
        run.height = options.height;
    }
    if (run != saved) {
        platform::Log::Info(
            "window: {} {}x{} for this run, from the command line (the saved {} {}x{} stays saved)",
            platform::WindowModeName(run.mode), run.width, run.height, platform::WindowModeName(saved.mode),
            saved.width, saved.height);
    } else {
        platform::Log::Info("window: {} {}x{}, frame-rate cap {}, vsync {}",
                            platform::WindowModeName(run.mode), run.width, run.height, run.frameRateCap,
                            run.vsync ? "on" : "off");
    }
    return run;
}

// `gridlock play --replay FILE`: the recording played in a window (or headless), then the end check.
int RunPlayReplay(const PlayOptions& options) {
    std::string error;
    // The services' logs stay in memory: a replay adds nothing to the player's analytics and ad logs.
    auto run = ReplayedRun::Open(options.replay, options.contentDir, "", error);
    if (!run) {
        std::fprintf(stderr, "gridlock play: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<platform::Window> window;
    if (!options.headless) {
        platform::WindowOptions w;
        w.title = "Gridlock replay";
        // The recorded screen unless asked otherwise: touches land where they were made.
        w.width = options.sizeGiven ? options.width : run->recording().header.screenWidth;
        w.height = options.sizeGiven ? options.height : run->recording().header.screenHeight;
        w.mode = platform::WindowMode::Windowed;
        window = platform::Window::Open(w, error);
        if (!window) {
            std::fprintf(stderr, "gridlock play: %s\n", error.c_str());
            return 2;
        }
        run->engine().Service<platform::AudioMixer>().OpenOutputDevice();
    }
    platform::GameLoop loop(run->engine());
    if (!loop.RunReplay(run->player(), window.get())) {
        std::fprintf(stderr, "gridlock play: the replay was closed after frame %d of %zu\n",
                     run->player().framesPlayed(), run->recording().frames.size());
        return 1;
    }
    int status = 0;
    const nlohmann::json answer = run->Finish(status);
    std::cout << platform::DumpJson(answer) << std::endl;
    if (status == 1)
        std::fprintf(stderr, "gridlock play: the replay ends in another state than the recording\n");
    return status;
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
    if (!options.replay.empty()) return RunPlayReplay(options);

    // Saved progress outlives the engine, which commits into it at every frame end and when it shuts down.
    // It is open before the window, which takes the saved window settings.
    std::unique_ptr<platform::PrefsStore> prefs =
        platform::SqlitePrefsStore::Open(options.dataDir + "/prefs.db");
    platform::Prefs::Use(prefs.get());
    // A headless run's --size is its picture's, not a window setting: the saved settings stand as they are.
    const platform::DisplayMode display =
        options.headless ? game::WindowSettings::Load() : RunDisplayMode(options);

    // A window is needed to be seen, or to render a screenshot offscreen; a plain headless run has none.
    std::unique_ptr<platform::Window> window;
    if (!options.headless || !options.screenshot.empty()) {
        platform::WindowOptions w;
        w.width = options.headless ? options.width : display.width;
        w.height = options.headless ? options.height : display.height;
        w.mode = display.mode;
        w.vsync = display.vsync;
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
    if (!options.contentDir.empty()) config.contentDir = options.contentDir;
    platform::Engine engine(config);
    engine.SetPrefs(prefs.get());
    engine.Service<platform::DisplaySettings>().Configure(display);
    engine.Service<platform::NavMeshWorld>().SetCacheDirectory(options.dataDir + "/navmesh");
    ConnectServices(engine, options.dataDir, !options.headless);
    if (window && !options.headless) {
        engine.SetScreenSize(window->drawableWidth(), window->drawableHeight());
        ConnectWindowInput(engine, *window);
        QuitOnEscape(*window, engine);
        SwitchFullscreenOnKey(*window, engine);
        engine.Service<platform::AudioMixer>().OpenOutputDevice();
    }
    // The store itself knows when it has fallen back to holding writes in memory (a read-only or full disk);
    // the folder probe also catches a data folder that cannot take the store's side files.
    const bool cannotSave = prefs->CannotSave() || !CanWriteInto(options.dataDir);
    // A recorded run reads the local clock from its own frames, as a replay will: it starts at the real
    // time and moves on by each frame's time.
    std::unique_ptr<platform::ReplayRecorder> recorder;
    if (!options.record.empty()) {
        engine.Service<platform::LocalClock>().UseSimulated(std::chrono::system_clock::now());
        recorder = std::make_unique<platform::ReplayRecorder>(engine);
        const platform::ReplayHeader header = MakeReplayHeader(
            "play", options.scene, engine, *prefs, options.quality, cannotSave ? options.dataDir : "");
        if (!recorder->Start(options.record, header, error)) {
            std::fprintf(stderr, "gridlock play: %s\n", error.c_str());
            return 2;
        }
    }
    if (!LoadStartScene(engine, options.scene, error)) {
        std::fprintf(stderr, "gridlock play: %s\n", error.c_str());
        return 1;
    }
    // After the scene, whose own set-up may choose a level: the command line has the last word.
    if (options.quality >= 0) engine.Service<platform::QualitySettings>().SetLevelForRun(options.quality);
    if (cannotSave) ShowUnsavedProgressBanner(engine, options.dataDir);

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
    if (recorder) recorder->Finish(ReplayCheck::Take(engine));
    engine.Shutdown();
    return status;
}

}  // namespace app
