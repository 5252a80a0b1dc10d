#pragma once

#include <cstddef>

namespace platform {

// What the last drawn frame cost, for the benchmark and the debug overlay.
struct RenderStats {
    size_t drawCalls = 0;
    size_t instances = 0;
    size_t culled = 0;
    size_t particles = 0;
    size_t overlayQuads = 0;
    size_t insetViews = 0;
    size_t mergedObjects = 0;    // mesh renderers drawn as part of merged static chunks
    size_t chunks = 0;           // merged chunks drawn in the main view
    size_t hiddenFaces = 0;      // faces of merged boxes left out because nothing can see them
    size_t chunkTriangles = 0;   // merged triangles sent to be drawn (groups facing away are not sent)
    double collectMs = 0;        // CPU: walking the render world, culling, building instance and sprite data
    double submitMs = 0;         // CPU in our GL calls (uploads, state, draws); the driver may queue the work
    size_t programSwitches = 0;  // shader programs bound in the frame (the costliest state change)
    size_t instanceTriangles = 0;  // triangles of the instanced meshes sent (characters, cars, loose props)
    // Wall milliseconds of each pass with its GPU work finished, measured only while pass timing is on
    // (Renderer::SetPassTiming): waiting after each pass stops them overlapping, so these add up to more
    // than an untimed frame takes.
    struct Passes {
        double shadow = 0;   // the sun's shadow map ("High")
        double scene = 0;    // the solid meshes of the 3D view
        double sprites = 0;  // lines and particles over it
        double upscale = 0;  // the view stretched (or copied) onto the output
        double insets = 0;   // the inset views (the mini-map)
        double overlay = 0;  // the UI quads at full resolution
    } passes;
};

}  // namespace platform
