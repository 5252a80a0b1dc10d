#include "platform/render/frame_collector.h"
#include "platform/render/humanoid_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_world.h"
#include "platform/render/view_math.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Boxes ahead, behind, off to the side and far away from a camera at the origin looking along +Z.
TEST(FrameCollector, CullsToTheViewAndTheQualityLevelsDrawDistance) {
    Engine engine;
    const Vector3 places[] = {{0, 0, 10}, {0, 0, -10}, {200, 0, 10}, {0, 0, 100}, {0, 0, 200}};
    for (const Vector3& p : places) {
        auto o = std::make_unique<GameObject>("Box");
        o->transform().SetLocalPosition(p);
        o->AddComponent<MeshRenderer>();
        engine.AddRoot(std::move(o));
    }
    FrameCollector collector;
    const Matrix4 viewProj =
        PerspectiveMatrix(60, 16.0f / 9, 0.3f, 1000) * ViewMatrix({0, 0, 0}, {1, 0, 0, 0});
    struct Case {
        int level;
        size_t drawn;
    };
    // Low reaches 80 m (the box ahead only), Medium 150 m (and the one at 100 m), High 300 m (all three
    // ahead).
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
        QualitySettings::SetQualityLevel(c.level);
        collector.Collect(engine.Service<RenderWorld>(),
                          {{0, 0, 0}, {1, 0, 0, 0}, viewProj, QualitySettings::current().drawDistance});
        EXPECT_EQ(collector.instanceCount(), c.drawn) << "level " << c.level;
        EXPECT_EQ(collector.culledCount(), 5 - c.drawn) << "level " << c.level;
    }
}

// Near to far lets the depth test skip hidden pixels before they are shaded; the ground, whose far side is
// farthest, comes after everything standing on it even though its centre is nearest.
TEST(FrameCollector, SortsSolidMeshesNearToFarWithTheGroundLast) {
    Engine engine;
    const auto add = [&](PrimitiveType mesh, const Vector3& at, float scale) {
        auto o = std::make_unique<GameObject>("Mesh");
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalScale(Vector3(scale));
        o->AddComponent<MeshFilter>().mesh = mesh;
        o->AddComponent<MeshRenderer>();
        engine.AddRoot(std::move(o));
    };
    add(PrimitiveType::Plane, {0, 0, 5}, 10);
    for (const float z : {30.0f, 10.0f, 20.0f}) add(PrimitiveType::Box, {0, 0, z}, 1);
    add(PrimitiveType::Sphere, {0, 0, 15}, 1);
    FrameCollector collector;
    const Matrix4 viewProj =
        PerspectiveMatrix(60, 16.0f / 9, 0.3f, 1000) * ViewMatrix({0, 0, 0}, {1, 0, 0, 0});
    collector.Collect(engine.Service<RenderWorld>(), {{0, 0, 0}, {1, 0, 0, 0}, viewProj, 500});
    ASSERT_EQ(collector.batchCount(), 3u);
    const DrawBatch& boxes = collector.batches()[0];
    EXPECT_EQ(boxes.mesh, PrimitiveType::Box);
    ASSERT_EQ(boxes.instances.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(boxes.instances[i].model[3].z, 10.0f * static_cast<float>(i + 1)) << i;
    EXPECT_EQ(collector.batches()[1].mesh, PrimitiveType::Sphere);
    EXPECT_EQ(collector.batches()[2].mesh, PrimitiveType::Plane);
}

// Round meshes and characters beyond the detail distance go to coarse batches; boxes stay in one batch.
TEST(FrameCollector, FarRoundMeshesAndCharactersAreDrawnCoarse) {
    Engine engine;
    const auto add = [&](PrimitiveType mesh, const Vector3& at) {
        auto o = std::make_unique<GameObject>("Mesh");
        o->transform().SetLocalPosition(at);
        o->AddComponent<MeshFilter>().mesh = mesh;
        o->AddComponent<MeshRenderer>();
        engine.AddRoot(std::move(o));
    };
    const float far = FrameCollector::kDetailDistance + 5;
    add(PrimitiveType::Sphere, {0, 0, 5});
    add(PrimitiveType::Sphere, {0, 0, far});
    add(PrimitiveType::Box, {1, 0, 5});
    add(PrimitiveType::Box, {1, 0, far});
    for (const float z : {5.0f, far}) {
        auto c = std::make_unique<GameObject>("Character");
        c->transform().SetLocalPosition({-1, -0.9f, z});
        c->AddComponent<HumanoidRenderer>();
        engine.AddRoot(std::move(c));
    }
    FrameCollector collector;
    const Matrix4 viewProj =
        PerspectiveMatrix(60, 16.0f / 9, 0.3f, 1000) * ViewMatrix({0, 0, 0}, {1, 0, 0, 0});
    collector.Collect(engine.Service<RenderWorld>(), {{0, 0, 0}, {1, 0, 0, 0}, viewProj, 500});
    size_t fullSpheres = 0, coarseSpheres = 0, boxBatches = 0, fullLimbs = 0, coarseLimbs = 0;
    for (size_t i = 0; i < collector.batchCount(); ++i) {
        const DrawBatch& b = collector.batches()[i];
        const bool coarse = b.detail == MeshDetail::Coarse;
        if (b.mesh == PrimitiveType::Sphere) (coarse ? coarseSpheres : fullSpheres) += b.instances.size();
        if (b.mesh == PrimitiveType::Capsule) (coarse ? coarseLimbs : fullLimbs) += b.instances.size();
        if (b.mesh == PrimitiveType::Box) ++boxBatches;
    }
    EXPECT_EQ(fullSpheres, 1u);
    EXPECT_EQ(coarseSpheres, 1u);
    EXPECT_EQ(boxBatches, 1u);
    EXPECT_GT(fullLimbs, 0u);
    EXPECT_EQ(coarseLimbs, fullLimbs);  // the far character has the same limbs, coarse
}

}  // namespace
}  // namespace platform
