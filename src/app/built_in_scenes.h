#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace game {

// Scenes made in code while content scenes are not loadable yet: "Demo" (a look at what the renderer
// draws) and "RenderFixture" (the window test's picture, whose pixels the test checks). Each can be replaced
// by a JSON scene of the same name once the loader is in. False for any other name.
bool BuildBuiltInScene(platform::Engine& engine, const std::string& name);
std::string BuiltInSceneNames();

void BuildDemoScene(platform::Engine& engine);
void BuildRenderFixtureScene(platform::Engine& engine);

}  // namespace game
