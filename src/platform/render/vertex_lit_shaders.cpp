#include "platform/render/shader_sources.h"

namespace platform::shaders {

// The "Low" and "Medium" shading. A software rasteriser pays for every varying and every instruction of the
// fragment shader at each pixel (and for both sides of a branch), so the sun and the ambient light are worked
// out once per vertex: our meshes are flat-faced or coarse, so this looks the same but for the point lights.
// PIXEL_POINT_LIGHTS ("Medium" while a light is lit) adds those per pixel; otherwise they are per vertex too.
// The vertex shader follows kLitVertexCommon and kPointLights, the fragment shader kPointLights and
// kLitFragmentCommon.
const char* const kVertexLitVertex = R"(
uniform vec3 uLightDir;    // the way the sun's light travels
uniform vec3 uLightColor;  // colour times intensity; zero without a sun
uniform vec3 uAmbient;
uniform int uUnlit;
out vec4 vColor;  // the base colour lit by the sun and the ambient light (and per-vertex point lights)
#ifdef PIXEL_POINT_LIGHTS
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vBase;  // the unlit base colour; zero for unlit surfaces, which point lights leave alone
#endif
#ifdef TEXTURED
out vec2 vUV;
#endif
void main() {
    vec4 world = WorldPosition();
    vec3 n = WorldNormal();
#ifndef MERGED
    // A scaled model's normals come out scaled; merged geometry's are unit already.
    n = normalize(n);
#endif
    vec3 light = vec3(1.0);
    if (uUnlit == 0) {
        light = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
#ifndef PIXEL_POINT_LIGHTS
        light = AddPointLights(light, n, world.xyz);
#endif
    }
    vColor = vec4(aColor.rgb * light, aColor.a);
#ifdef PIXEL_POINT_LIGHTS
    vWorldPos = world.xyz;
    vNormal = n;
    vBase = uUnlit == 0 ? aColor.rgb : vec3(0.0);
#endif
#ifdef TEXTURED
    vUV = aUV;
#endif
    vFog = FogDepth(world.xyz);
    gl_Position = uViewProj * world;
}
)";

const char* const kVertexLitFragment = R"(
in vec4 vColor;
#ifdef PIXEL_POINT_LIGHTS
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vBase;
#endif
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTexture;
#endif

void main() {
    vec4 color = vColor;
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUV);
    color *= texel;
#endif
#ifdef PIXEL_POINT_LIGHTS
    vec3 points = AddPointLights(vec3(0.0), normalize(vNormal), vWorldPos);
    vec3 base = vBase;
#ifdef TEXTURED
    base *= texel.rgb;
#endif
    color.rgb += base * points;
#endif
    fragColor = Fogged(color.rgb, color.a);
}
)";

}  // namespace platform::shaders
