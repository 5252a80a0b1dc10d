#include "platform/render/shader_sources.h"

namespace platform::shaders {

const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// uMode 0: flat (lines, overlay quads, optionally textured); 1: soft round particle.
const char* const kSpriteFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform int uMode;
uniform int uUseTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) {
        float r = length(vUV * 2.0 - 1.0);
        c.a *= clamp(1.0 - r, 0.0, 1.0) * 1.6;
        if (c.a <= 0.003) discard;
    } else if (uUseTexture != 0) {
        c *= texture(uTexture, vUV);
    }
    fragColor = c;
}
)";

}  // namespace platform::shaders
