#include "app/start_scene.h"

#include "app/built_in_scenes.h"

namespace game {

bool LoadStartScene(platform::Engine& engine, const std::string& name, std::string& error) {
    if (BuildBuiltInScene(engine, name)) return true;
    error = "scene \"" + name +
            "\": content scenes cannot be loaded by this build yet (built in: " + BuiltInSceneNames() + ")";
    return false;
}

}  // namespace game
