#pragma once

#include "platform/render/frame_collector.h"
#include "platform/render/render_stats.h"
#include "platform/scene/engine_service.h"

#include <memory>
#include <vector>

namespace platform {

class Engine;
class GlResources;

// Draws the frame in FramePhase::Render: the 3D view through the main camera at the quality level's
// resolution (shadows at "High"), then the overlay quads at full resolution. Does nothing at all until a GL
// context is attached (headless runs, tests).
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

  private:
    struct OverlayRun {
        size_t first = 0, count = 0;
        const Image* image = nullptr;
    };
    // Overlay quads from the OverlayDrawList appended to `vertices` as textured runs.
    void BuildOverlay(std::vector<SpriteVertex>& vertices);
    void DrawOverlay(size_t firstVertex);

    Engine& engine_;
    std::unique_ptr<GlResources> gl_;
    FrameCollector collector_;
    RenderStats stats_;
    int outputWidth_ = 0, outputHeight_ = 0;
    bool offscreen_ = false;
    std::vector<SpriteVertex> spriteScratch_;
    std::vector<OverlayRun> overlayRuns_;
};

}  // namespace platform
