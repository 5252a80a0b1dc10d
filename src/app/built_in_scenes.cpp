/*
 * Turns a scene name into a call of the function that fills the engine with that scene, and offers
 * a helper that makes one coloured primitive object.
 */
#include "app/built_in_scenes.h"

#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace app {

// The match is exact, case included, and an unknown name leaves the engine untouched.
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

// A new scene needs its name here, in BuiltInSceneNames and in BuildBuiltInScene, as none is
// derived from another.
std::vector<std::string> BuiltInSceneNameList() {
    return {"Demo", "RenderFixture"};
}

std::string BuiltInSceneNames() {
    return "Demo, RenderFixture";
}

std::unique_ptr<platform::GameObject> MakeMeshObject(const char* name, platform::PrimitiveType mesh,
                                                     const platform::Vector3& position,
                                                     const platform::Vector3& scale,
                                                     const platform::Color& color) {
    auto o = std::make_unique<platform::GameObject>(name);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalScale(scale);
    o->AddComponent<platform::MeshFilter>().mesh = mesh;
    o->AddComponent<platform::MeshRenderer>().material.color = color;
    return o;
}

}  // namespace app
