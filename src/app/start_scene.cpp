#include "app/start_scene.h"

#include "app/built_in_scenes.h"
#include "app/scene_names.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"

namespace app {

bool LoadStartScene(platform::Engine& engine, const std::string& name, std::string& error) {
    if (BuildBuiltInScene(engine, name)) return true;
    const std::string& content = engine.config().contentDir;
    // A name that is no scene gets the list of those there are, rather than a file error to decode.
    if (const auto names = StartableSceneNames(content); !ListHas(names, name)) {
        error = "there is no scene \"" + name + "\"; the scenes are: " + JoinedNames(names);
        return false;
    }
    auto& scenes = engine.Service<platform::SceneManager>();
    if (scenes.LoadSceneNow(name)) return true;
    error = "scene \"" + name + "\" cannot be loaded:";
    for (const auto& m : scenes.lastErrors()) error += "\n  " + m;
    return false;
}

}  // namespace app
