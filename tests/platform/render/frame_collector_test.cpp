#include "platform/render/frame_collector.h"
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

}  // namespace
}  // namespace platform
