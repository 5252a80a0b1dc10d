/*
 * Shades each pixel from what the vertex stage interpolates: world position, normal, colour and,
 * where defined, the texture and light-space coordinates. The base colour is multiplied by the sum
 * of ambient, sun and point light, then fogged, with its alpha carried through. TEXTURED and
 * SHADOWS have to be set alike for both stages, as each pairs an output here with an input there.
 */
#include "platform/render/shader_sources.h"

namespace platform::shaders {

// The "High" shading: everything per pixel, the sun's shadow map sampled where SHADOWS is defined. The vertex
// shader follows kLitVertexCommon, the fragment shader kPointLights and kLitFragmentCommon.
const char* const kLitVertex = R"(
uniform mat4 uLightViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUV;
#endif
#ifdef SHADOWS
out vec4 vLightPos;
#endif
void main() {
    vec4 world = WorldPosition();
    vNormal = WorldNormal();
    vWorldPos = world.xyz;
    vColor = aColor;
#ifdef TEXTURED
    vUV = aUV;
#endif
#ifdef SHADOWS
    vLightPos = uLightViewProj * world;
#endif
    vFog = FogDepth(world.xyz);
    gl_Position = uViewProj * world;
}
)";

// Shadow() scales the sun's term only. Points outside the map count as lit. The depth bias is
// 0.0008 on a surface facing the sun and 0.0025 on one edge-on to it, where a texel spans more
// depth. Four samples are averaged, so three lit ones give 0.75.
const char* const kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTexture;
#endif
#ifdef SHADOWS
in vec4 vLightPos;
uniform sampler2DShadow uShadowMap;
#endif
uniform vec3 uLightDir;    // the way the sun's light travels
uniform vec3 uLightColor;  // colour times intensity; zero without a sun
uniform vec3 uAmbient;
uniform int uUnlit;

float Shadow(vec3 n) {
#ifdef SHADOWS
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = max(0.0025 * (1.0 - dot(n, -uLightDir)), 0.0008);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel * 0.75, p.z - bias));
    return lit * 0.25;
#else
    return 1.0;
#endif
}

void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUV);
#endif
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient;
        light += uLightColor * max(dot(n, -uLightDir), 0.0) * Shadow(n);
        color *= AddPointLights(light, n, vWorldPos);
    }
    fragColor = Fogged(color, base.a);
}
)";

}  // namespace platform::shaders
