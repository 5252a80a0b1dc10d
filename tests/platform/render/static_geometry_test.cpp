#include "platform/render/static_geometry.h"
#include "platform/render/frame_collector.h"
#include "platform/render/humanoid_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/view_math.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

GameObject* AddMesh(Engine& engine, PrimitiveType mesh, const Vector3& at, const Vector3& scale) {
    auto o = std::make_unique<GameObject>("Mesh");
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshFilter>().mesh = mesh;
    o->AddComponent<MeshRenderer>();
    GameObject* raw = o.get();
    engine.AddRoot(std::move(o));
    return raw;
}

GameObject* AddBox(Engine& engine, const Vector3& at, const Vector3& scale = Vector3(1)) {
    return AddMesh(engine, PrimitiveType::Box, at, scale);
}

void Settle(StaticGeometry& statics, const RenderWorld& world) {
    for (int i = 0; i <= StaticGeometry::kSettleFrames; ++i) statics.Update(world);
}

size_t Members(const StaticGeometry& statics) {
    size_t n = 0;
    for (const StaticChunk& c : statics.chunks()) n += c.members;
    return n;
}

// Standing still merges into world-space triangles; moving leaves at once and rejoins once still again; a
// disabled renderer leaves without ever being read again.
TEST(StaticGeometry, StillMeshesMergeAndLeaveWhenTheyChange) {
    Engine engine;
    const RenderWorld& world = engine.Service<RenderWorld>();
    GameObject* a = AddBox(engine, {2, 0.5f, 3}, {2, 1, 2});
    GameObject* b = AddBox(engine, {6, 0.5f, 3});
    StaticGeometry statics;
    statics.Update(world);
    EXPECT_EQ(statics.unmerged().size(), 2u);
    Settle(statics, world);
    ASSERT_EQ(statics.chunks().size(), 1u);
    const StaticChunk& chunk = statics.chunks()[0];
    EXPECT_TRUE(statics.unmerged().empty());
    EXPECT_EQ(chunk.members, 2u);
    EXPECT_EQ(chunk.vertices.size(), 48u);
    EXPECT_EQ(chunk.indices.size(), 72u);
    EXPECT_EQ(chunk.boundsMin, Vector3(1, 0, 2));
    EXPECT_EQ(chunk.boundsMax, Vector3(6.5f, 1, 4));
    for (const StaticVertex& v : chunk.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);

    const uint64_t version = chunk.version;
    a->transform().SetLocalPosition({2, 0.5f, 4});
    statics.Update(world);
    ASSERT_EQ(statics.unmerged().size(), 1u);
    EXPECT_EQ(statics.unmerged()[0], a->GetComponent<MeshRenderer>());
    EXPECT_EQ(chunk.members, 1u);
    EXPECT_NE(chunk.version, version);
    Settle(statics, world);
    EXPECT_EQ(chunk.members, 2u);
    EXPECT_EQ(chunk.boundsMax.z, 5.0f);

    a->GetComponent<MeshRenderer>()->material.color = {0, 1, 0, 1};
    statics.Update(world);
    EXPECT_EQ(chunk.members, 1u);

    b->SetActive(false);
    statics.Update(world);
    EXPECT_EQ(Members(statics), 0u);
    EXPECT_EQ(statics.mergedCount(), 0u);
}

// What goes into which chunk, and what is never merged.
TEST(StaticGeometry, ChunksSplitByCellAndMaterialSwitchesAndSkipTheGroundAndTextures) {
    Engine engine;
    const RenderWorld& world = engine.Service<RenderWorld>();
    AddBox(engine, {1, 0, 1});
    AddBox(engine, {1 + StaticGeometry::kCellSize, 0, 1});
    AddBox(engine, {3, 0, 1})->GetComponent<MeshRenderer>()->material.unlit = true;
    AddBox(engine, {5, 0, 1})->GetComponent<MeshRenderer>()->castShadows = false;
    AddBox(engine, {7, 0, 1})->GetComponent<MeshRenderer>()->material.texture = std::make_shared<Image>();
    AddBox(engine, {0, -0.5f, 0}, {200, 1, 200});  // the ground
    StaticGeometry statics;
    Settle(statics, world);
    EXPECT_EQ(statics.chunks().size(), 4u);
    EXPECT_EQ(Members(statics), 4u);
    EXPECT_EQ(statics.unmerged().size(), 2u);  // the textured box and the ground
}

// Faces nobody can see are left out of the chunk, and come back the frame what hid them moves or goes.
TEST(StaticGeometry, HiddenFacesOfBoxesAreLeftOutUntilWhatHidThemGoes) {
    Engine engine;
    const RenderWorld& world = engine.Service<RenderWorld>();
    GameObject* ground = AddMesh(engine, PrimitiveType::Plane, {0, 0, 0}, {10, 1, 10});
    AddBox(engine, {2, 0.5f, 2});
    GameObject* neighbour = AddBox(engine, {3, 0.5f, 2});  // wall to wall with the first
    GameObject* crate = AddBox(engine, {2, 1.5f, 2});      // stacked on the first
    StaticGeometry statics;
    Settle(statics, world);
    ASSERT_EQ(statics.chunks().size(), 1u);
    const StaticChunk& chunk = statics.chunks()[0];
    const auto faces = [&] { return chunk.indices.size() / 6; };
    // Three bottoms on the ground or the box below, two touching sides, the first box's top under the crate.
    EXPECT_EQ(statics.hiddenFaces(), 6u);
    EXPECT_EQ(faces(), 18u - 6u);
    EXPECT_EQ(chunk.vertices.size(), faces() * 4);
    for (const StaticVertex& v : chunk.vertices) {
        EXPECT_FALSE(v.normal.y < -0.5f) << "a bottom face was kept";
    }

    crate->transform().SetLocalPosition({2, 4, 2});  // lifted off: the box's top shows again
    statics.Update(world);
    EXPECT_EQ(statics.hiddenFaces(), 4u);
    EXPECT_EQ(faces(), 12u - 4u);

    ground->SetActive(false);  // the bottoms show when nothing is under them
    statics.Update(world);
    EXPECT_EQ(statics.hiddenFaces(), 2u);

    neighbour->SetActive(false);
    statics.Update(world);
    EXPECT_EQ(statics.hiddenFaces(), 0u);
    EXPECT_EQ(faces(), 6u);
}

// A view skips the face groups it can only see the backs of: which groups a box's faces go to, and which
// views see them.
TEST(StaticGeometry, FacesAreGroupedByTheWayTheyFace) {
    Engine engine;
    const RenderWorld& world = engine.Service<RenderWorld>();
    AddBox(engine, {0, 0.5f, 0});
    AddBox(engine, {4, 1, 0}, {2, 2, 2});
    AddBox(engine, {8, 0.5f, 0})->transform().SetLocalEulerAngles({0, 30, 0});
    StaticGeometry statics;
    Settle(statics, world);
    ASSERT_EQ(statics.chunks().size(), 1u);
    const StaticChunk& chunk = statics.chunks()[0];
    const auto triangles = [&](size_t g) { return chunk.groups[g].indexCount / 3; };
    // +X, -X, +Y, -Y, +Z, -Z, the rest: the turned box's sides go to the rest, its top and bottom do not.
    const size_t expected[] = {4, 4, 6, 6, 4, 4, 8};
    for (size_t g = 0; g < StaticChunk::kFaceGroups; ++g) EXPECT_EQ(triangles(g), expected[g]) << g;
    EXPECT_EQ(chunk.groups[0].plane, 0.5f);  // +X: the nearer plane, the unit box's
    EXPECT_EQ(chunk.groups[1].plane, 3.0f);  // -X: the farther, the big box's
    EXPECT_EQ(chunk.groups[2].plane, 1.0f);  // +Y: the unit and turned boxes' tops
    struct Case {
        Vector3 eye;
        size_t group;
        bool seen;
    };
    const Case fromEye[] = {
        {{0.6f, 0.5f, 0}, 0, true}, {{0.4f, 0.5f, 0}, 0, false}, {{2.9f, 1, 0}, 1, true},
        {{3.1f, 1, 0}, 1, false},   {{0, 10, 0}, 2, true},       {{0, 10, 0}, 3, false},
        {{0, -1, 0}, 3, true},      {{0, 0.5f, -9}, 5, true},    {{0, 0.5f, -9}, 4, false},
        {{0, 0.5f, -9}, 6, true},
    };
    for (const Case& c : fromEye) EXPECT_EQ(chunk.SeenFrom(c.group, c.eye), c.seen) << c.group;
    const Vector3 down(0, -1, 0), slanting(0.3f, -0.9f, 0.3f);
    EXPECT_TRUE(chunk.SeenAlong(2, down));
    EXPECT_FALSE(chunk.SeenAlong(3, down));
    EXPECT_FALSE(chunk.SeenAlong(0, down));
    EXPECT_TRUE(chunk.SeenAlong(1, slanting));
    EXPECT_FALSE(chunk.SeenAlong(0, slanting));
    EXPECT_TRUE(chunk.SeenAlong(6, down));
}

// From the street the blocks behind a building are skipped before a triangle is sent, and so are people
// behind it; the moment it goes they are drawn again. What stands in front of it, and the building itself,
// are drawn all along.
TEST(StaticGeometry, TheStreetViewSkipsWhatAWallHidesUntilTheWallGoes) {
    Engine engine;
    GameObject* wall = AddBox(engine, {0, 5, 20}, {60, 10, 1});
    AddBox(engine, {0, 1, 10});  // in front of the wall
    AddBox(engine, {0, 1, 60});  // behind it, in a cell of its own
    auto person = std::make_unique<GameObject>("Person");
    person->transform().SetLocalPosition({5, 0, 50});
    person->AddComponent<HumanoidRenderer>();
    engine.AddRoot(std::move(person));
    const RenderWorld& world = engine.Service<RenderWorld>();
    StaticGeometry statics;
    Settle(statics, world);
    ASSERT_EQ(statics.viewOccluders().size(), 1u) << "only the wall is big enough";

    const Vector3 eye(0, 1.6f, 0);
    const Matrix4 viewProj = PerspectiveMatrix(60, 16.0f / 9, 0.3f, 150) * ViewMatrix(eye, {1, 0, 0, 0});
    const FrameCollector::View view{eye, {1, 0, 0, 0}, viewProj, 150, true, true, true, 0.3f};
    FrameCollector collector;
    collector.Collect(engine.Service<RenderWorld>(), view, &statics);
    EXPECT_EQ(collector.visibleChunks().size(), 1u) << "the box in front, not the one behind";
    EXPECT_EQ(collector.instanceCount(), 1u) << "the wall, not the person behind it";
    EXPECT_EQ(collector.occludedCount(), 2u);

    wall->SetActive(false);
    statics.Update(world);
    collector.Collect(engine.Service<RenderWorld>(), view, &statics);
    EXPECT_EQ(collector.visibleChunks().size(), 2u);
    EXPECT_GT(collector.instanceCount(), 1u) << "the person's parts";
    EXPECT_EQ(collector.occludedCount(), 0u);
}

}  // namespace
}  // namespace platform
