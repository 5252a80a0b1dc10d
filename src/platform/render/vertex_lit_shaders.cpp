#include "platform/render/shader_sources.h"

namespace platform::shaders {

// The "Low" and "Medium" shading. A software rasteriser pays for every varying and every instruction of the
// fragment shader at each pixel (and for both sides of a branch), so the sun and the ambient light are worked
// out once per vertex: our meshes are flat-faced or coarse, so this looks the same but for the point lights.
// PIXEL_POINT_LIGHTS ("Medium" while a light is lit) adds those per pixel; otherwise they are per vertex too.
// The fog's depth comes from the vertices and is clamped per pixel.
const char* const kVertexLitVertex = R"(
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
uniform vec3 uLightDir;    // the way the sun's light travels
uniform vec3 uLightColor;  // colour times intensity; zero without a sun
uniform vec3 uAmbient;
uniform int uUnlit;
uniform int uPointCount;
uniform vec4 uPointPos[8];    // xyz, range
uniform vec4 uPointColor[8];  // rgb times intensity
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
#ifdef MERGED
    // Merged static geometry is already in world space.
    vec4 world = vec4(aPosition, 1.0);
    vec3 n = aNormal;
#else
    vec4 world = aModel * vec4(aPosition, 1.0);
    // For rotation times scale the inverse transpose is the model matrix with each axis divided by its
    // squared scale.
    mat3 m = mat3(aModel);
    vec3 invScale2 = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal * invScale2));
#endif
    vec3 light = vec3(1.0);
    if (uUnlit == 0) {
        light = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
#ifndef PIXEL_POINT_LIGHTS
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPos[i].xyz - world.xyz;
            float dist = length(d);
            float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            light += uPointColor[i].rgb * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
        }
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
    // Depth along the view is linear across a triangle, so even the ground's few large ones fog right per
    // pixel from this one value; and it reaches the fog colour exactly where the far plane clips.
    vFog = (dot(world.xyz - uCameraPos, uViewForward) - uFog.x) / max(uFog.y - uFog.x, 1e-3);
    gl_Position = uViewProj * world;
}
)";

const char* const kVertexLitFragment = R"(
in vec4 vColor;
#ifdef PIXEL_POINT_LIGHTS
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vBase;
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec4 uPointColor[8];
#endif
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTexture;
#endif
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;

void main() {
    vec4 color = vColor;
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUV);
    color *= texel;
#endif
#ifdef PIXEL_POINT_LIGHTS
    vec3 n = normalize(vNormal);
    vec3 points = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorldPos;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        points += uPointColor[i].rgb * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
    }
    vec3 base = vBase;
#ifdef TEXTURED
    base *= texel.rgb;
#endif
    color.rgb += base * points;
#endif
    float fog = clamp(vFog, 0.0, 1.0);
    fragColor = vec4(mix(color.rgb, uFogColor, fog), color.a);
}
)";

}  // namespace platform::shaders
