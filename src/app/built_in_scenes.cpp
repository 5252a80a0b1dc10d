#include "app/built_in_scenes.h"

namespace game {

bool BuildBuiltInScene(platform::Engine& engine, const std::string& name) {
    if (name == "Demo") {
        BuildDemoScene(engine);
        return true;
    }
    if (name == "RenderFixture") {
        BuildRenderFixtureScene(engine);
        return true;
    }
    return false;
}

std::string BuiltInSceneNames() {
    return "Demo, RenderFixture";
}

}  // namespace game
