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
    size_t mergedObjects = 0;   // mesh renderers drawn as part of merged static chunks
    size_t chunks = 0;          // merged chunks drawn in the main view
    size_t hiddenFaces = 0;     // faces of merged boxes left out because nothing can see them
    size_t chunkTriangles = 0;  // merged triangles sent to be drawn (groups facing away are not sent)
    double collectMs = 0;       // CPU: walking the render world, culling, building instance and sprite data
    double submitMs = 0;        // CPU in our GL calls (uploads, state, draws); the driver may queue the work
};

}  // namespace platform
