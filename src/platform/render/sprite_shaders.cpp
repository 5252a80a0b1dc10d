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

// Three fragment shaders, each with only what it needs: a software rasteriser runs every side of a branch
// at every pixel, and the HUD covers a good share of the screen at full resolution.
// Flat colour: lines and the overlay's plain quads (panels, buttons, the mini-map's shapes).
const char* const kSpriteFlatFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Colour times the texture: the overlay's pictures and text.
const char* const kSpriteTexturedFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUV);
}
)";

// A soft round particle.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    float r = length(vUV * 2.0 - 1.0);
    c.a *= clamp(1.0 - r, 0.0, 1.0) * 1.6;
    if (c.a <= 0.003) discard;
    fragColor = c;
}
)";

}  // namespace platform::shaders
