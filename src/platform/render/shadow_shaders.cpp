/*
 * Holds depth-only shader sources: instanced meshes are placed by a per-instance matrix, merged
 * geometry by the light's matrix alone.
 */
#include "platform/render/shader_sources.h"

namespace platform::shaders {

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0);
}
)";

// Merged static geometry, already in world space.
const char* const kShadowMergedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * vec4(aPosition, 1.0);
}
)";

// Empty because depth is written without any fragment output.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

}  // namespace platform::shaders
