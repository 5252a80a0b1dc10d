#include "platform/render/shader_sources.h"

namespace platform::shaders {

// The "High" shading: everything per pixel, the sun's shadow map sampled where SHADOWS is defined.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
#ifndef MERGED
layout(location = 3) in mat4 aModel;  // 3..6
#endif
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uViewForward;
uniform vec2 uFog;  // start, end (metres along the view)
out float vFog;     // 0 clear .. 1 the fog colour (clamped per pixel)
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
#ifdef MERGED
    // Merged static geometry is already in world space.
    vec4 world = vec4(aPosition, 1.0);
    vNormal = aNormal;
#else
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Non-uniformly scaled boxes and limbs: for rotation times scale the inverse transpose is the model
    // matrix with each axis divided by its squared scale, far cheaper per vertex than inverse().
    mat3 m = mat3(aModel);
    vec3 invScale2 = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal * invScale2);
#endif
    vWorldPos = world.xyz;
    vColor = aColor;
#ifdef TEXTURED
    vUV = aUV;
#endif
#ifdef SHADOWS
    vLightPos = uLightViewProj * world;
#endif
    // Depth along the view is linear across a triangle, so even the ground's few large ones fog right per
    // pixel from this one value; and it reaches the fog colour exactly where the far plane clips.
    vFog = (dot(world.xyz - uCameraPos, uViewForward) - uFog.x) / max(uFog.y - uFog.x, 1e-3);
    gl_Position = uViewProj * world;
}
)";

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
uniform int uPointCount;
uniform vec4 uPointPos[8];    // xyz, range
uniform vec4 uPointColor[8];  // rgb times intensity
uniform int uUnlit;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;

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
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPos[i].xyz - vWorldPos;
            float dist = length(d);
            float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            light += uPointColor[i].rgb * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
        }
        color *= light;
    }
    float fog = clamp(vFog, 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

}  // namespace platform::shaders
