#include "app/start_scene.h"

#include "app/built_in_scenes.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"

namespace app {

bool LoadStartScene(platform::Engine& engine, const std::string& name, std::string& error) {
    if (BuildBuiltInScene(engine, name)) return true;
    auto& scenes = engine.Service<platform::SceneManager>();
    if (scenes.LoadSceneNow(name)) return true;
    error = "scene \"" + name + "\" cannot be loaded:";
    for (const auto& m : scenes.lastErrors()) error += "\n  " + m;
    error += "\n(built in: " + BuiltInSceneNames() + ")";
    return false;
}

}  // namespace app
