#include "platform/render/shader_sources.h"

namespace platform::shaders {

// What both lit vertex shaders read and the three helpers they share: where a vertex is in the world, its
// normal there, and how far into the fog it stands.
const char* const kLitVertexCommon = R"(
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

vec4 WorldPosition() {
#ifdef MERGED
    // Merged static geometry is already in world space.
    return vec4(aPosition, 1.0);
#else
    return aModel * vec4(aPosition, 1.0);
#endif
}

// Not normalised: the per-pixel shading normalises after interpolation.
vec3 WorldNormal() {
#ifdef MERGED
    return aNormal;
#else
    // Non-uniformly scaled boxes and limbs: for rotation times scale the inverse transpose is the model
    // matrix with each axis divided by its squared scale, far cheaper per vertex than inverse().
    mat3 m = mat3(aModel);
    vec3 invScale2 = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    return m * (aNormal * invScale2);
#endif
}

// Depth along the view is linear across a triangle, so even the ground's few large ones fog right per
// pixel from this one value; and it reaches the fog colour exactly where the far plane clips.
float FogDepth(vec3 world) {
    return (dot(world - uCameraPos, uViewForward) - uFog.x) / max(uFog.y - uFog.x, 1e-3);
}
)";

// The point lights (muzzle flashes), added one by one to `light` at a point with normal `n`: the same sum
// whether a shader lights per vertex or per pixel.
const char* const kPointLights = R"(
uniform int uPointCount;
uniform vec4 uPointPos[8];    // xyz, range
uniform vec4 uPointColor[8];  // rgb times intensity

vec3 AddPointLights(vec3 light, vec3 n, vec3 position) {
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - position;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i].rgb * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
    }
    return light;
}
)";

// The end of both lit fragment shaders: the fog over the shaded colour.
const char* const kLitFragmentCommon = R"(
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;

vec4 Fogged(vec3 color, float alpha) {
    return vec4(mix(color, uFogColor, clamp(vFog, 0.0, 1.0)), alpha);
}
)";

}  // namespace platform::shaders
