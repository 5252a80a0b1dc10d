#include "platform/render/occlusion_buffer.h"
#include "platform/render/view_math.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
namespace {

constexpr float kNear = 0.3f;

Matrix4 Placed(const Vector3& at, const Vector3& size, float yawDegrees = 0) {
    return glm::scale(
        glm::rotate(glm::translate(Matrix4(1.0f), at), glm::radians(yawDegrees), Vector3(0, 1, 0)), size);
}

// A camera at the origin looking along +Z.
OcclusionBuffer Looking(std::initializer_list<Matrix4> occluders) {
    OcclusionBuffer buffer;
    const Matrix4 viewProj =
        PerspectiveMatrix(60, 16.0f / 9, kNear, 500) * ViewMatrix({0, 0, 0}, {1, 0, 0, 0});
    buffer.Begin(viewProj, {0, 0, 0}, {0, 0, 1}, kNear);
    for (const Matrix4& m : occluders) buffer.AddBox(m);
    return buffer;
}

bool Visible(const OcclusionBuffer& b, const Vector3& centre, float size) {
    return b.MaybeVisible(centre - Vector3(size * 0.5f), centre + Vector3(size * 0.5f));
}

// A wall 20 m wide and 10 m tall, 10 m ahead: it hides what stands wholly in its shadow from the eye, and
// nothing that shows even a little round it, over it or in front of it.
TEST(OcclusionBuffer, AWallHidesOnlyWhatIsWhollyBehindIt) {
    const OcclusionBuffer wall = Looking({Placed({0, 0, 10}, {20, 10, 0.5f})});
    EXPECT_GT(wall.coveredCells(), 0);
    struct Case {
        Vector3 centre;
        float size;
        bool visible;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 20}, 2, false, "straight behind"},
        {{14, 0, 20}, 2, false, "behind, off centre (the wall's shadow widens with distance)"},
        {{0, 0, 11.25f}, 2, false, "against its back"},
        {{0, 0, 8.7f}, 2, true, "in front of it"},
        {{19.5f, 0, 20}, 2, true, "behind, showing past its end"},
        {{0, 10.5f, 20}, 2, true, "behind, showing over its top"},
        {{0, 30, 60}, 20, true, "far behind, taller than its shadow"},
    };
    for (const Case& c : cases) EXPECT_EQ(Visible(wall, c.centre, c.size), c.visible) << c.what;
}

TEST(OcclusionBuffer, TurnedAndNearWallsHideAndCutWallsDoNot) {
    // Turned 30 degrees about the vertical: still a wall across the view.
    EXPECT_FALSE(Visible(Looking({Placed({0, 0, 10}, {20, 10, 0.5f}, 30)}), {0, 0, 25}, 2));
    // A wall along the street beside the camera, from behind it to far ahead: the best occluder of all,
    // though most of it is behind the camera.
    EXPECT_FALSE(Visible(Looking({Placed({3, 0, 0}, {1, 10, 100})}), {10, 0, 20}, 2));
    // A wall whose face is nearer than the near plane is cut open when drawn: what is behind it shows.
    EXPECT_TRUE(Visible(Looking({Placed({0, 0, 0.3f}, {20, 10, 0.4f})}), {0, 0, 20}, 2));
    // The camera inside a box: it hides nothing.
    EXPECT_TRUE(Visible(Looking({Placed({0, 0, 0}, {4, 4, 4})}), {0, 0, 20}, 2));
    // Reaching to the camera's plane: never called hidden.
    EXPECT_TRUE(Looking({Placed({0, 0, 10}, {20, 10, 0.5f})}).MaybeVisible({-1, -1, -1}, {1, 1, 20}));
}

// Two walls side by side with a gap: what is seen through the gap is visible, even if both walls together
// cover the rest of it.
TEST(OcclusionBuffer, AGapBetweenTwoOccludersShowsWhatIsBehindIt) {
    const OcclusionBuffer walls =
        Looking({Placed({-6, 0, 10}, {10, 10, 0.5f}), Placed({6, 0, 10}, {10, 10, 0.5f})});
    EXPECT_TRUE(Visible(walls, {0, 0, 20}, 2));
    EXPECT_FALSE(Visible(walls, {-12, 0, 20}, 2));
}

}  // namespace
}  // namespace platform
