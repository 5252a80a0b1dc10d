#pragma once

#include "platform/math/types.h"
#include "platform/render/primitive_type.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace app {

// Scenes made in code while content scenes are not loadable yet: "Demo" (a look at what the renderer
// draws) and "RenderFixture" (the window test's picture, whose pixels the test checks). Each can be replaced
// by a JSON scene of the same name once the loader is in. False for any other name.
bool BuildBuiltInScene(platform::Engine& engine, const std::string& name);
std::string BuiltInSceneNames();
std::vector<std::string> BuiltInSceneNameList();

void BuildDemoScene(platform::Engine& engine);
// A detached object drawn as a coloured primitive.
std::unique_ptr<platform::GameObject> MakeMeshObject(const char* name, platform::PrimitiveType mesh,
                                                     const platform::Vector3& position,
                                                     const platform::Vector3& scale,
                                                     const platform::Color& color);
void BuildRenderFixtureScene(platform::Engine& engine);

}  // namespace app
