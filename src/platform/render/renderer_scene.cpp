/*
 * Turns a collected frame into OpenGL calls. A FrameCollector supplies instanced batches, visible
 * chunks, lights and sprite vertices, and the passes here walk them and add to the shared stats_.
 * The shadow map has to be filled before DrawMeshes runs with shadows on, and DrawSprites has to
 * follow DrawMeshes because it tests against the depth left there. DrawInsets repeats the collect,
 * mesh and sprite steps for each small view, then copies the result into the output framebuffer.
 */
#include "platform/render/gl_api.h"
#include "platform/render/gl_resources.h"
#include "platform/render/inset_view_list.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/render/view_math.h"
#include "platform/scene/engine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

// What every lit variant reads for one view; uniforms stay with the program, so this runs once per variant
// and view, not per batch.
void SetViewUniforms(GlProgram& p, const Matrix4& viewProj, const Matrix4& lightViewProj,
                     const Vector3& cameraPos, const Vector3& forward, float farPlane, const Color& clear,
                     const FrameLights& lights) {
    p.Set("uViewProj", viewProj);
    p.Set("uLightViewProj", lightViewProj);
    p.Set("uLightDir", lights.sunDirection);
    // Without a sun the colour goes in as zero, so the variants need no separate switch for it.
    p.Set("uLightColor", lights.hasSun ? lights.sunColor : Vector3(0));
    p.Set("uAmbient", lights.ambient);
    p.Set("uPointCount", lights.pointCount);
    p.SetArray("uPointPos", lights.pointPosition.data(), lights.pointCount);
    p.SetArray("uPointColor", lights.pointColor.data(), lights.pointCount);
    p.Set("uCameraPos", cameraPos);
    p.Set("uViewForward", forward);
    p.Set("uFogColor", Vector3(clear.r, clear.g, clear.b));
    p.Set("uFog", Vector2(farPlane * 0.7f, farPlane));
    // Samplers take texture unit numbers: 0 and 1 match the GL_TEXTURE0 and GL_TEXTURE1 that
    // DrawMeshes binds to.
    p.Set("uTexture", 0);
    p.Set("uShadowMap", 1);
}

// Draws the face groups of `chunk` that `seen` lets through, each run of neighbouring groups in one call;
// returns the triangles sent.
template <class Seen>
size_t DrawFacing(const StaticChunk& chunk, const GlChunkBuffer& buffer, Seen seen) {
    // StaticGeometry lays the groups out back to back, so adding up counts is enough to extend a
    // run. With counts 6, 6, 0, 6 and all seen, one call draws 18 indices from 0; if group 1 is
    // unseen, the calls are 6 from 0 and 6 from 12.
    size_t triangles = 0;
    uint32_t first = 0, count = 0;
    const auto flush = [&] {
        buffer.DrawRange(first, count);
        triangles += count / 3;
        count = 0;
    };
    for (size_t g = 0; g < StaticChunk::kFaceGroups; ++g) {
        const FaceGroup& group = chunk.groups[g];
        // An empty group leaves no gap in the indices, so it must not end the run.
        if (group.indexCount == 0) continue;
        if (!seen(g)) {
            if (count > 0) flush();
            continue;
        }
        if (count == 0) first = group.firstIndex;
        count += group.indexCount;
    }
    if (count > 0) flush();
    return triangles;
}

}  // namespace

// Grows the list on demand and syncs the GPU copy with the chunk before handing it out. The
// buffers are held by pointer, so a reference stays valid when a later index makes the list grow.
GlChunkBuffer& Renderer::ChunkBuffer(uint32_t index) {
    GlResources& gl = *gl_;
    while (gl.chunks.size() <= index) gl.chunks.push_back(std::make_unique<GlChunkBuffer>());
    GlChunkBuffer& buffer = *gl.chunks[index];
    buffer.Sync(statics_.chunks()[index]);
    return buffer;
}

void Renderer::DrawMeshes(const FrameCollector& collector, const SceneView& view) {
    GlResources& gl = *gl_;
    const FrameLights& lights = collector.lights();
    // Unit 0 is made active again because the batch textures below are bound to whichever unit is
    // active.
    if (view.shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, gl.shadowMap.texture());
        glActiveTexture(GL_TEXTURE0);
    }
    std::array<bool, LitProgramSet::kVariantCount> ready{};
    // kVariantCount matches no variant's index, so the first call of use always switches program.
    size_t current = LitProgramSet::kVariantCount;
    const auto use = [&](const LitVariant& variant, bool unlit) {
        const size_t index = LitProgramSet::IndexOf(variant);
        GlProgram& program = gl.lit.Get(variant);
        if (index != current) {
            program.Use();
            ++stats_.programSwitches;
            current = index;
            if (!ready[index]) {
                SetViewUniforms(program, view.viewProj, view.lightViewProj, view.position, view.forward,
                                view.farPlane, view.clear, lights);
                ready[index] = true;
            }
        }
        // Lit and unlit surfaces can share a variant, so this is set even when the program stays
        // the same.
        program.Set("uUnlit", unlit ? 1 : 0);
    };
    const auto variantFor = [&](bool unlit, bool textured, bool merged) {
        LitVariant v;
        v.pixelLighting = view.pixelLighting;
        // Unlit surfaces ignore point lights, and with none lit the per-vertex variant is the same picture.
        v.pixelPointLights = view.pixelLighting || (view.pixelPointLights && lights.pointCount > 0 && !unlit);
        v.textured = textured;
        // Per-vertex variants get no shadows, even when the view has a shadow map bound.
        v.shadows = view.pixelLighting && view.shadows;
        v.merged = merged;
        return v;
    };
    // Instanced batches and merged chunks interleaved near to far.
    const std::vector<DrawBatch>& batches = collector.batches();
    const std::vector<VisibleChunk>& chunks = collector.visibleChunks();
    size_t nextBatch = 0, nextChunk = 0;
    while (nextBatch < collector.batchCount() || nextChunk < chunks.size()) {
        // Merges two lists that must each be sorted by nearest already. Batches at 3 and 8 with a
        // chunk at 5 draw as 3, 5, 8; on a tie the chunk goes first.
        const bool chunkFirst =
            nextChunk < chunks.size() &&
            (nextBatch == collector.batchCount() || chunks[nextChunk].nearest <= batches[nextBatch].nearest);
        if (chunkFirst) {
            const uint32_t index = chunks[nextChunk++].index;
            const StaticChunk& chunk = statics_.chunks()[index];
            GlChunkBuffer& buffer = ChunkBuffer(index);
            // Textured is false for every chunk, since StaticGeometry keeps textured renderers out
            // of the merge.
            use(variantFor(chunk.unlit, false, true), chunk.unlit);
            stats_.chunkTriangles += DrawFacing(chunk, buffer, [&](size_t g) {
                // An orthographic view has one direction for all its rays, so the eye's position
                // cannot decide which faces are turned to it.
                return view.orthographic ? chunk.SeenAlong(g, view.forward)
                                         : chunk.SeenFrom(g, view.position);
            });
            ++stats_.drawCalls;
            ++stats_.chunks;
            continue;
        }
        const DrawBatch& b = batches[nextBatch++];
        const LitVariant variant = variantFor(b.unlit, b.texture != nullptr, false);
        use(variant, b.unlit);
        if (variant.textured) glBindTexture(GL_TEXTURE_2D, gl.textures.Get(b.texture));
        GlMesh& mesh = gl.Mesh(b.mesh, b.detail);
        mesh.DrawInstances(b.instances.data(), b.instances.size());
        ++stats_.drawCalls;
        stats_.instances += b.instances.size();
        stats_.instanceTriangles += mesh.triangles() * b.instances.size();
    }
}

void Renderer::DrawShadowMap(const FrameCollector& collector, const Matrix4& lightViewProj,
                             const Vector3& sunDirection) {
    GlResources& gl = *gl_;
    // No other target is bound before returning, so the caller must bind its own before it draws
    // on.
    gl.shadowMap.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushes the stored depth slightly away from the light, more on slanted faces, so that lit
    // surfaces do not shadow themselves. It is switched off at the end, or later passes would be
    // offset too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    gl.shadow.Use();
    gl.shadow.Set("uLightViewProj", lightViewProj);
    stats_.programSwitches += 2;
    for (size_t i = 0; i < collector.batchCount(); ++i) {
        const DrawBatch& b = collector.batches()[i];
        if (!b.castShadows || b.unlit) continue;
        gl.Mesh(b.mesh, b.detail).DrawInstances(b.instances.data(), b.instances.size());
        ++stats_.drawCalls;
    }
    gl.shadowMerged.Use();
    gl.shadowMerged.Set("uLightViewProj", lightViewProj);
    for (const VisibleChunk& visible : collector.visibleChunks()) {
        const StaticChunk& chunk = statics_.chunks()[visible.index];
        if (!chunk.castShadows || chunk.unlit) continue;
        DrawFacing(chunk, ChunkBuffer(visible.index),
                   [&](size_t g) { return chunk.SeenAlong(g, sunDirection); });
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawSprites(const FrameCollector& collector, const Matrix4& viewProj) {
    const size_t lineCount = collector.lineVertices().size();
    const size_t particleCount = collector.particleVertices().size();
    if (lineCount + particleCount == 0) return;
    GlResources& gl = *gl_;
    std::vector<SpriteVertex>& sprites = spriteScratch_;
    sprites.clear();
    // Lines go first, so particles start at vertex lineCount; the two Draw calls below depend on
    // this order.
    sprites.insert(sprites.end(), collector.lineVertices().begin(), collector.lineVertices().end());
    sprites.insert(sprites.end(), collector.particleVertices().begin(), collector.particleVertices().end());
    gl.sprites.Upload(sprites);
    // Lines and particles blend over the solid scene and do not hide each other.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (lineCount > 0) {
        gl.sprite.Use();
        gl.sprite.Set("uViewProj", viewProj);
        gl.sprites.Draw(0, lineCount);
        ++stats_.programSwitches;
    }
    if (particleCount > 0) {
        gl.particle.Use();
        gl.particle.Set("uViewProj", viewProj);
        gl.sprites.Draw(lineCount, particleCount);
        ++stats_.programSwitches;
    }
    stats_.drawCalls += (lineCount > 0) + (particleCount > 0);
    // Must be restored: glClear obeys the depth mask, so the next view's depth clear would
    // otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void Renderer::DrawInsets(unsigned outputFbo) {
    const InsetViewList* list = engine_.FindService<InsetViewList>();
    if (!list || list->views().empty()) return;
    GlResources& gl = *gl_;
    RenderWorld& world = engine_.Service<RenderWorld>();
    const std::vector<InsetView>& insets = list->views();
    for (size_t i = 0; i < insets.size(); ++i) {
        const InsetView& inset = insets[i];
        // Rounds to whole pixels and clamps to the output: -12.3 becomes 0 and 200.6 becomes 201.
        // A rectangle wholly outside collapses to zero size and is skipped.
        const auto pixel = [](float v, int limit) {
            return std::clamp(static_cast<int>(std::lround(v)), 0, limit);
        };
        const int x0 = pixel(inset.min.x, outputWidth_), x1 = pixel(inset.max.x, outputWidth_);
        const int y0 = pixel(inset.min.y, outputHeight_), y1 = pixel(inset.max.y, outputHeight_);
        if (x1 - x0 < 1 || y1 - y0 < 1) continue;
        while (gl.insets.size() <= i) gl.insets.push_back(std::make_unique<GlFramebuffer>());
        while (insetCollectors_.size() <= i) insetCollectors_.push_back(std::make_unique<FrameCollector>());
        // Targets and collectors are kept by list index and reused on later calls. If the target
        // cannot be made, only this inset is dropped.
        GlFramebuffer& target = *gl.insets[i];
        if (!target.Ensure(GlFramebuffer::Kind::ColorDepth, x1 - x0, y1 - y0)) continue;

        // Fields not assigned below, shadows and pixelLighting among them, keep SceneView's
        // defaults.
        SceneView view;
        view.position = inset.position;
        view.forward = inset.rotation * Vector3(0, 0, 1);
        // Keeps the depth range from being empty: near 0.3 with far 0.1 gives a far plane of 0.31.
        view.farPlane = std::max(inset.nearClip + 0.01f, inset.farClip);
        view.clear = inset.background;
        view.orthographic = inset.orthographic;
        const float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
        const Matrix4 projection =
            inset.orthographic
                ? OrthographicMatrix(inset.orthographicHalfHeight * aspect, inset.orthographicHalfHeight,
                                     inset.nearClip, view.farPlane)
                : PerspectiveMatrix(inset.fieldOfView, aspect, inset.nearClip, view.farPlane);
        view.viewProj = projection * ViewMatrix(inset.position, inset.rotation);
        FrameCollector& collector = *insetCollectors_[i];
        collector.Collect(
            world, {inset.position, inset.rotation, view.viewProj, view.farPlane, false, inset.drawLines},
            &statics_);

        target.Bind();
        glClearColor(view.clear.r, view.clear.g, view.clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawMeshes(collector, view);
        DrawSprites(collector, view.viewProj);
        // Source and destination have the same size, so pixels are copied one to one. outputFbo
        // stays bound for drawing afterwards.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outputFbo);
        glBlitFramebuffer(0, 0, x1 - x0, y1 - y0, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        ++stats_.insetViews;
    }
}

}  // namespace platform
