#pragma once

#include "platform/math/types.h"
#include "platform/render/image.h"
#include "platform/render/instance_data.h"
#include "platform/render/light.h"
#include "platform/render/occlusion_buffer.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/primitive_type.h"
#include "platform/render/sprite_batch.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

class RenderWorld;
class StaticGeometry;

// Instances of one mesh that share a material setup, drawn in one call.
struct DrawBatch {
    PrimitiveType mesh = PrimitiveType::Box;
    MeshDetail detail = MeshDetail::Full;
    const Image* texture = nullptr;
    bool unlit = false;
    bool castShadows = true;
    std::vector<InstanceData> instances;
    float nearest = 0;  // metres to the nearest instance's far side: where the batch comes in the draw order
};

// A merged chunk of StaticGeometry in view.
struct VisibleChunk {
    uint32_t index = 0;
    float nearest = 0;  // metres to the nearest point of its bounds
};

struct FrameLights {
    bool hasSun = false;
    bool sunShadows = false;
    Vector3 sunDirection{0, -1, 0};  // the way the light travels
    Vector3 sunColor{0, 0, 0};       // colour times intensity
    Vector3 ambient{0.4f, 0.4f, 0.4f};
    int pointCount = 0;
    std::array<Vector4, Light::kMaxPointLights> pointPosition{};  // xyz, range
    std::array<Vector4, Light::kMaxPointLights> pointColor{};
};

// What the camera sees this frame, worked out on the CPU: instanced mesh batches (meshes, characters, cars)
// culled to the view and the draw distance, the lights, and the particle and line triangles. No GL here;
// buffers keep their capacity between frames. Solid meshes come sorted near to far (each batch by its
// instances' far sides, the batches by their nearest one), so the depth test rejects hidden pixels before
// they are shaded, and the ground and sky (whose far sides are far away) come last. Characters, cars and
// round meshes farther than kDetailDistance from the view are drawn with the coarse meshes.
class FrameCollector {
  public:
    static constexpr float kDetailDistance = 12;  // metres
    struct View {
        Vector3 position;
        Quaternion rotation;
        Matrix4 viewProjection;
        float drawDistance;
        bool particles = true;
        bool lines = true;
        // A perspective view can skip what the big still boxes of `statics` hide from it entirely
        // (OcclusionBuffer); nothing nearer than nearPlane is drawn.
        bool occlusion = false;
        float nearPlane = 0;
    };

    // With `statics`, its merged chunks are culled as wholes and only its unmerged renderers are batched.
    void Collect(RenderWorld& world, const View& view, const StaticGeometry* statics = nullptr);

    const std::vector<DrawBatch>& batches() const { return batches_; }
    size_t batchCount() const { return used_; }
    const FrameLights& lights() const { return lights_; }
    const std::vector<SpriteVertex>& particleVertices() const { return particles_; }
    const std::vector<SpriteVertex>& lineVertices() const { return lines_; }
    size_t instanceCount() const;
    size_t culledCount() const { return culled_; }
    // Of those, the ones inside the view but hidden behind the occluders.
    size_t occludedCount() const { return occluded_; }
    // The StaticGeometry's chunks that the view sees, near to far.
    const std::vector<VisibleChunk>& visibleChunks() const { return chunks_; }

  private:
    DrawBatch& BatchFor(PrimitiveType mesh, MeshDetail detail, const Image* texture, bool unlit,
                        bool castShadows);
    MeshDetail DetailAt(const Vector3& centre, float radius) const;
    bool Visible(const Vector3& centre, float radius) const;
    bool VisibleBox(const Vector3& min, const Vector3& max) const;
    // After Visible: not hidden behind the occluders either (counted when it is).
    bool Unoccluded(const Vector3& centre, float radius);
    void BuildOcclusion(const StaticGeometry& statics);
    void CollectChunks(const StaticGeometry& statics);
    void AddPart(const Matrix4& model, PrimitiveType mesh, MeshDetail detail, const Color& color,
                 const Image* texture, bool unlit, bool castShadows);
    void CollectLights(RenderWorld& world);
    void CollectParticles(RenderWorld& world);
    void CollectLines(RenderWorld& world);
    void SortNearToFar();

    View view_{};
    std::array<Vector4, 6> planes_{};
    std::vector<DrawBatch> batches_;
    size_t used_ = 0;
    size_t culled_ = 0;
    size_t occluded_ = 0;
    bool occluding_ = false;
    OcclusionBuffer occlusion_;
    FrameLights lights_;
    std::vector<SpriteVertex> particles_;
    std::vector<SpriteVertex> lines_;
    std::vector<std::pair<float, const Light*>> pointScratch_;
    std::vector<std::pair<float, uint32_t>> orderScratch_;
    std::vector<std::pair<float, uint32_t>> occluderOrder_;
    std::vector<InstanceData> instanceScratch_;
    std::vector<VisibleChunk> chunks_;
};

}  // namespace platform
