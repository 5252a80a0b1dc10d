#include "platform/render/shader_sources.h"

namespace platform::shaders {

// The four corners of the screen from the vertex index alone: no buffer to fill.
const char* const kUpscaleVertex = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vUV = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Nothing but the sample: anything more takes the software rasteriser off its fast path.
const char* const kUpscaleFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
out vec4 fragColor;
void main() {
    fragColor = texture(uSource, vUV);
}
)";

}  // namespace platform::shaders
