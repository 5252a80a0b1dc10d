#include "platform/render/renderer.h"

#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_resources.h"
#include "platform/render/overlay_draw_list.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_world.h"
#include "platform/render/scene_resolution.h"
#include "platform/render/view_math.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <chrono>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// How far around the camera's focus the sun's shadow map reaches (metres, half width).
constexpr float kShadowHalfExtent = 30;
// How far along the sun's light the shadow map reaches (metres from its eye, which stands half of it back).
constexpr float kShadowDepth = 300;

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer() = default;

bool Renderer::AttachGl() {
    auto gl = std::make_unique<GlResources>();
    if (!gl->Create()) {
        Log::Error("the renderer could not start: shaders or targets were refused by the GL driver");
        return false;
    }
    gl_ = std::move(gl);
    return true;
}

void Renderer::DetachGl() {
    gl_.reset();
}

void Renderer::SetWindowOutput(int width, int height) {
    offscreen_ = false;
    outputWidth_ = std::max(1, width);
    outputHeight_ = std::max(1, height);
}

bool Renderer::SetOffscreenOutput(int width, int height) {
    if (!gl_) return false;
    offscreen_ = true;
    outputWidth_ = std::max(1, width);
    outputHeight_ = std::max(1, height);
    return gl_->output.Ensure(GlFramebuffer::Kind::Color, outputWidth_, outputHeight_);
}

void Renderer::RunPhase(FramePhase phase, double) {
    if (phase == FramePhase::Render && gl_) DrawFrame();
}

bool Renderer::ReadPixels(std::vector<unsigned char>& rgb, int& width, int& height) {
    if (!gl_) return false;
    width = outputWidth_;
    height = outputHeight_;
    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen_ ? gl_->output.framebuffer() : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; image files want the top row first.
    rgb.resize(rows.size());
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::copy_n(rows.data() + static_cast<size_t>(height - 1 - y) * stride, stride,
                    rgb.data() + static_cast<size_t>(y) * stride);
    }
    return glGetError() == GL_NO_ERROR;
}

void Renderer::EndPass(double& pass, Clock::time_point& start) const {
    if (!passTiming_) return;
    glFinish();
    pass += MsSince(start);
    start = Clock::now();
}

void Renderer::DrawFrame() {
    GlResources& gl = *gl_;
    stats_ = RenderStats{};
    const QualityLevel& quality = engine_.Service<QualitySettings>().settings();
    const SceneResolution res = SceneResolutionFor(outputWidth_, outputHeight_, quality);
    // The 3D view always goes through its own target, which holds the depth buffer: the screen has none, so
    // that scaling the view up to it stays on the software rasteriser's fast path (GlUpscalePass).
    if (!gl.scene.Ensure(GlFramebuffer::Kind::ColorDepth, res.width, res.height)) return;
    const unsigned outputFbo = offscreen_ ? gl.output.framebuffer() : 0;
    RenderWorld& world = engine_.Service<RenderWorld>();
    Camera* camera = Camera::MainOf(engine_);

    // 1. What the camera sees.
    const auto collectStart = Clock::now();
    statics_.Update(world);
    SceneView view;
    if (camera) {
        view.position = camera->transform().position();
        view.forward = camera->transform().forward();
        view.farPlane =
            std::max(camera->nearClipPlane + 0.01f, std::min(camera->farClipPlane, quality.drawDistance));
        const float aspect = static_cast<float>(outputWidth_) / static_cast<float>(outputHeight_);
        view.viewProj = PerspectiveMatrix(camera->fieldOfView, aspect, camera->nearClipPlane, view.farPlane) *
                        camera->viewMatrix();
        view.clear = camera->backgroundColor;
        collector_.Collect(
            world, {view.position, camera->transform().rotation(), view.viewProj, view.farPlane}, &statics_);
    }
    stats_.collectMs = MsSince(collectStart);
    stats_.mergedObjects = statics_.mergedCount();
    stats_.hiddenFaces = statics_.hiddenFaces();

    const auto submitStart = Clock::now();
    if (passTiming_) glFinish();
    auto passStart = Clock::now();
    const FrameLights& lights = collector_.lights();
    view.shadows = camera && quality.shadows && lights.hasSun && lights.sunShadows;
    view.pixelLighting = quality.pixelLighting;
    view.pixelPointLights = quality.pixelPointLights;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind their outward faces so that, through a left-handed projection, they appear clockwise.
    glFrontFace(GL_CW);

    // 2. Shadow map from the sun, around the camera's focus.
    if (view.shadows) {
        const Vector3 focus = view.position + camera->transform().forward() * (kShadowHalfExtent * 0.6f);
        const Vector3 dir = lights.sunDirection;
        const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        const Vector3 eye = focus - dir * (kShadowDepth / 2);
        const Matrix4 lightView = ViewMatrix(eye, LookRotation(dir, up));
        view.lightViewProj =
            OrthographicMatrix(kShadowHalfExtent, kShadowHalfExtent, 1, kShadowDepth) * lightView;
        // Casters are culled to the light's box, not the camera's view: a wall behind the camera still
        // shades the street in front of it.
        shadowCollector_.Collect(world,
                                 {eye, LookRotation(dir, up), view.lightViewProj,
                                  kShadowDepth + 2 * kShadowHalfExtent, false, false},
                                 &statics_);
        DrawShadowMap(shadowCollector_, view.lightViewProj, dir);
        EndPass(stats_.passes.shadow, passStart);
    }

    // 3. The 3D view at the quality level's resolution.
    gl.scene.Bind();
    glClearColor(view.clear.r, view.clear.g, view.clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        DrawMeshes(collector_, view);
        stats_.culled = collector_.culledCount();
        EndPass(stats_.passes.scene, passStart);
        DrawSprites(collector_, view.viewProj);
        stats_.particles = collector_.particleVertices().size() / 6;
        EndPass(stats_.passes.sprites, passStart);
    }

    // 4. Scale the view up to the output, the inset views into their rectangles, then the overlay at full
    // resolution.
    if (res.width == outputWidth_ && res.height == outputHeight_) {
        // Same size: a plain copy of the rows.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.scene.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outputFbo);
        glBlitFramebuffer(0, 0, res.width, res.height, 0, 0, outputWidth_, outputHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, outputFbo);
        glViewport(0, 0, outputWidth_, outputHeight_);
        gl.upscale.Draw(gl.scene.texture());
        // The inset views draw solid meshes next.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        ++stats_.programSwitches;
    }
    EndPass(stats_.passes.upscale, passStart);
    DrawInsets(outputFbo);
    EndPass(stats_.passes.insets, passStart);
    const auto overlayStart = Clock::now();
    std::vector<SpriteVertex>& sprites = spriteScratch_;
    sprites.clear();
    BuildOverlay(sprites);
    const double overlayBuildMs = MsSince(overlayStart);
    stats_.collectMs += overlayBuildMs;
    gl.sprites.Upload(sprites);
    glBindFramebuffer(GL_FRAMEBUFFER, outputFbo);
    glViewport(0, 0, outputWidth_, outputHeight_);
    DrawOverlay(0);
    EndPass(stats_.passes.overlay, passStart);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.textures.EndFrame();
    stats_.submitMs = MsSince(submitStart) - overlayBuildMs;
}

}  // namespace platform
