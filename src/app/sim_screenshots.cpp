/*
 * Lets a scenario script save single frames as PNG files while the rest of the run stays undrawn.
 * Open makes the directory and a hidden window the size of the engine's screen. AddCommandTo then
 * registers the command, whose handler checks the name, calls Shoot and pushes one answer, an
 * error or the name. That handler keeps a raw this and Shoot uses the engine by reference, so both
 * must live as long as the runner can call the command.
 */
#include "app/sim_screenshots.h"

#include "platform/render/png_writer.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/engine.h"
#include "platform/sim/scenario_runner.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace app {

std::unique_ptr<SimScreenshots> SimScreenshots::Open(const std::string& directory, platform::Engine& engine,
                                                     std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // The result of create_directories is false for a directory that already exists, so only the
    // error code tells a failure.
    if (ec) {
        error = "the screenshot directory " + directory + " cannot be made: " + ec.message();
        return nullptr;
    }
    platform::WindowOptions options;
    options.width = engine.screenWidth();
    options.height = engine.screenHeight();
    options.hidden = true;
    options.vsync = false;
    auto window = platform::Window::Open(options, error);
    if (!window) return nullptr;
    return std::unique_ptr<SimScreenshots>(new SimScreenshots(directory, engine, std::move(window)));
}

SimScreenshots::SimScreenshots(std::string directory, platform::Engine& engine,
                               std::unique_ptr<platform::Window> window)
    : directory_(std::move(directory)), engine_(engine), window_(std::move(window)) {}

// Defined here because deleting the window needs its full type, which the header only
// forward-declares.
SimScreenshots::~SimScreenshots() = default;

bool SimScreenshots::ValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name) {
        // A dot or slash is outside these ranges, so "../a" is refused at its first character.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

void SimScreenshots::AddCommandTo(platform::ScenarioRunner& runner) {
    runner.AddCommand("screenshot", [this](const nlohmann::json& c, std::vector<nlohmann::json>& answers) {
        const nlohmann::json& name = c["screenshot"];
        // The type is tested first because get<std::string> throws on a value that is not a
        // string.
        if (!name.is_string() || !ValidName(name.get<std::string>())) {
            answers.push_back({{"error", "screenshot: the name must be 1-64 letters, digits, '-' or '_'"}});
            return;
        }
        const std::string problem = Shoot(name.get<std::string>());
        if (!problem.empty()) {
            answers.push_back({{"error", "screenshot: " + problem}});
            return;
        }
        answers.push_back({{"screenshot", name}});
    });
}

// The shot is one frame of 0.02 s drawn as the game draws it (the on-screen controls are only listed for
// drawing during a frame). The renderer is attached for that frame alone: the others run as fast as without a
// window.
std::string SimScreenshots::Shoot(const std::string& name) {
    platform::Renderer& renderer = engine_.Service<platform::Renderer>();
    if (!renderer.AttachGl() || !renderer.SetOffscreenOutput(engine_.screenWidth(), engine_.screenHeight())) {
        // The second call can fail after the first has attached, so this path detaches too.
        renderer.DetachGl();
        return "the renderer could not start on this GL context";
    }
    // This is a real engine frame, so taking a shot also moves the scene on.
    engine_.Frame(0.02);
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    std::string error;
    // The pixels are read while GL is still attached, and the result is kept so that DetachGl runs
    // whether or not the read worked.
    const bool read = renderer.ReadPixels(rgb, width, height);
    renderer.DetachGl();
    if (!read) return "could not read the drawn frame back";
    if (!platform::WritePng(directory_ + "/" + name + ".png", rgb, width, height, error)) return error;
    return {};
}

}  // namespace app
