#pragma once

#include <memory>
#include <string>

namespace platform {
class Engine;
class ScenarioRunner;
class Window;
}  // namespace platform

namespace app {

// `gridlock sim --screenshots DIR`: the script's {"screenshot": "name"} runs one frame of 0.02 s drawn into a
// hidden window's offscreen target and writes it to DIR/name.png, so a scripted scene can be looked at. Names
// are plain file names (letters, digits, '-' and '_'), so a script cannot write outside DIR. Needs a display
// (a virtual one is enough); the frames between shots are not drawn.
class SimScreenshots {
  public:
    // nullptr with `error` set when the directory cannot be made or no GL window can be opened.
    static std::unique_ptr<SimScreenshots> Open(const std::string& directory, platform::Engine& engine,
                                                std::string& error);
    ~SimScreenshots();
    SimScreenshots(const SimScreenshots&) = delete;
    SimScreenshots& operator=(const SimScreenshots&) = delete;

    void AddCommandTo(platform::ScenarioRunner& runner);
    static bool ValidName(const std::string& name);

  private:
    SimScreenshots(std::string directory, platform::Engine& engine, std::unique_ptr<platform::Window> window);
    // Empty on success, else what went wrong.
    std::string Shoot(const std::string& name);

    std::string directory_;
    platform::Engine& engine_;
    std::unique_ptr<platform::Window> window_;
};

}  // namespace app
