#pragma once

#include "platform/math/types.h"
#include "platform/render/frame_collector.h"
#include "platform/render/render_stats.h"
#include "platform/render/static_geometry.h"
#include "platform/scene/engine_service.h"

#include <chrono>
#include <memory>
#include <vector>

namespace platform {

class Engine;
class GlChunkBuffer;
class GlResources;

// Draws the frame in FramePhase::Render: the 3D view through the main camera at the quality level's
// resolution (shadows at "High"), the inset views (InsetViewList: a mini-map's look from above) into their
// rectangles, then the overlay quads at full resolution. Does nothing at all until a GL context is attached
// (headless runs, tests).
class Renderer : public EngineService {
  public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;

    // With the window's GL context current: builds shaders and meshes. False (errors logged) when the driver
    // cannot; the renderer then stays off.
    bool AttachGl();
    // Before the context goes: frees every GL object.
    void DetachGl();
    bool attached() const { return gl_ != nullptr; }

    // Where frames go: the window (framebuffer 0) or an offscreen target of this size (headless screenshots).
    void SetWindowOutput(int width, int height);
    bool SetOffscreenOutput(int width, int height);
    // The last frame's pixels, RGB rows top first (as image files store them). False without GL.
    bool ReadPixels(std::vector<unsigned char>& rgb, int& width, int& height);

    void RunPhase(FramePhase phase, double dt) override;
    // Draws now (RunPhase does this in the Render phase).
    void DrawFrame();
    const RenderStats& stats() const { return stats_; }
    // Times each pass into RenderStats::passes, finishing the GPU's work after each one (benchmarks: it
    // costs the overlap of the passes, so leave it off for the frame's own time).
    void SetPassTiming(bool on) { passTiming_ = on; }

  private:
    // One look at the world: where from, and how it is shaded.
    struct SceneView {
        Matrix4 viewProj{1.0f};
        Matrix4 lightViewProj{1.0f};
        Vector3 position{0, 0, 0};
        Vector3 forward{0, 0, 1};
        float farPlane = 1;
        Color clear{0, 0, 0, 1};
        bool orthographic = false;
        bool shadows = false;
        bool pixelLighting = false;
        bool pixelPointLights = false;
    };
    struct OverlayRun {
        size_t first = 0, count = 0;
        const Image* image = nullptr;
    };
    // Overlay quads from the OverlayDrawList appended to `vertices` as textured runs.
    void BuildOverlay(std::vector<SpriteVertex>& vertices);
    void DrawOverlay(size_t firstVertex);
    // The collector's solid batches, each with the lit shader variant it needs.
    void DrawMeshes(const FrameCollector& collector, const SceneView& view);
    void DrawShadowMap(const FrameCollector& collector, const Matrix4& lightViewProj,
                       const Vector3& sunDirection);
    // Lines then particles of `collector`, blended over what is drawn.
    void DrawSprites(const FrameCollector& collector, const Matrix4& viewProj);
    // Each inset view drawn into its own target, then copied into its rectangle of the output.
    void DrawInsets(unsigned outputFbo);
    // With pass timing on: finishes the GPU's work and adds the wall time since `start` to `pass`, then
    // restarts `start`.
    void EndPass(double& pass, std::chrono::steady_clock::time_point& start) const;

    Engine& engine_;
    std::unique_ptr<GlResources> gl_;
    // The chunk's GPU copy, uploaded when its version changed.
    GlChunkBuffer& ChunkBuffer(uint32_t index);

    StaticGeometry statics_;
    FrameCollector collector_;
    FrameCollector shadowCollector_;  // what the sun's shadow map sees
    std::vector<std::unique_ptr<FrameCollector>> insetCollectors_;
    RenderStats stats_;
    int outputWidth_ = 0, outputHeight_ = 0;
    bool offscreen_ = false;
    bool passTiming_ = false;
    std::vector<SpriteVertex> spriteScratch_;
    std::vector<OverlayRun> overlayRuns_;
};

}  // namespace platform
