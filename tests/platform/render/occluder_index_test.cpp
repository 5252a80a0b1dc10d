#include "platform/render/occluder_index.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
namespace {

Matrix4 Place(const Vector3& at, const Vector3& scale = Vector3(1), float yawDegrees = 0) {
    const Matrix4 turn = glm::mat4_cast(glm::angleAxis(glm::radians(yawDegrees), Vector3(0, 1, 0)));
    return glm::translate(Matrix4(1.0f), at) * turn * glm::scale(Matrix4(1.0f), scale);
}

// A horizontal square face at height y, centred on (x, z), half size h, facing up or down.
struct Face {
    std::array<Vector3, 4> corners;
    Vector3 normal;
};
Face Flat(float x, float y, float z, float h, bool up) {
    return {{Vector3(x - h, y, z - h), Vector3(x + h, y, z - h), Vector3(x + h, y, z + h),
             Vector3(x - h, y, z + h)},
            Vector3(0, up ? 1.0f : -1.0f, 0)};
}
// A square face on the plane x = const, facing along +X or -X.
Face Side(float x, float y, float z, float h, bool plusX) {
    return {{Vector3(x, y - h, z - h), Vector3(x, y + h, z - h), Vector3(x, y + h, z + h),
             Vector3(x, y - h, z + h)},
            Vector3(plusX ? 1.0f : -1.0f, 0, 0)};
}

// Against a unit box standing on the origin (top at y 1), a turned one beside it and a ground plate.
TEST(OccluderIndex, HidesFacesInsideOrFlatAgainstAVolumeFacingIntoIt) {
    OccluderIndex index;
    index.Add(Place({0, 0.5f, 0}), PrimitiveType::Box, true);
    index.Add(Place({10, 1, 0}, Vector3(2), 45), PrimitiveType::Box, true);  // top at y 2
    index.Add(Place({0, 0, 0}, {20, 1, 20}), PrimitiveType::Plane, true);
    index.Add(Place({0, 3, 0}), PrimitiveType::Sphere, true);  // not solid enough: ignored
    EXPECT_EQ(index.size(), 3u);
    struct Case {
        const char* what;
        Face face;
        bool hidden;
    };
    const Case cases[] = {
        {"bottom of a crate stacked on the box", Flat(0, 1, 0, 0.5f, false), true},
        {"the same bottom 1 mm off, as typed by hand", Flat(0.001f, 1.0005f, 0, 0.5f, false), true},
        {"a bottom wider than the box's top", Flat(0, 1, 0, 0.6f, false), false},
        {"a bottom overhanging one edge", Flat(0.2f, 1, 0, 0.5f, false), false},
        {"a top lying on the box's top, facing out of it", Flat(0, 1, 0, 0.5f, true), false},
        {"a face buried inside the box", Flat(0, 0.5f, 0, 0.3f, true), true},
        {"a wall-to-wall neighbour's side", Side(0.5f, 0.5f, 0, 0.5f, false), true},
        {"a side facing away from the box", Side(0.5f, 0.5f, 0, 0.5f, true), false},
        {"a side a hand's width from the box", Side(0.6f, 0.5f, 0, 0.5f, false), false},
        {"bottom on the turned box's top, inside its diamond", Flat(10, 2, 0, 0.6f, false), true},
        {"bottom on the turned box's top, over its corner", Flat(10, 2, 0, 1.0f, false), false},
        {"bottom of a box on the ground", Flat(5, 0, 5, 0.5f, false), true},
        {"bottom of a box floating 2 cm above the ground", Flat(5, 0.02f, 5, 0.5f, false), false},
        {"bottom beyond the ground's edge", Flat(99.8f, 0, 5, 0.5f, false), false},
        {"a top lying on the ground, facing up", Flat(5, 0, 5, 0.5f, true), false},
        {"where the sphere stands: no volume", Flat(0, 3, 0, 0.1f, true), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.Hides(c.face.corners, c.face.normal, true), c.hidden) << c.what;
}

// Through a hole in a shadow caster the sun would shine: only casters hide a caster's faces.
TEST(OccluderIndex, OnlyShadowCastersHideTheFacesOfShadowCasters) {
    OccluderIndex index;
    index.Add(Place({0, 0.5f, 0}), PrimitiveType::Box, false);
    const Face bottom = Flat(0, 1, 0, 0.5f, false);
    EXPECT_FALSE(index.Hides(bottom.corners, bottom.normal, true));
    EXPECT_TRUE(index.Hides(bottom.corners, bottom.normal, false));
    index.Clear();
    EXPECT_FALSE(index.Hides(bottom.corners, bottom.normal, false));
}

}  // namespace
}  // namespace platform
